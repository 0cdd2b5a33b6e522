// What a user sees: zaq-utils with the shipped layout in a temporary program
// folder on a private 1920 x 1080 display with a compositor, the pointer at
// the centre, Alt+S. Once the picture has settled the screen is compared
// with launcher/tests/references/launcher-menu.png, and the items and the
// list of the first are probed where the theme places them. The capture stays in
// build/test-output/launcher-menu.png.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "launcher/tests/LauncherFolder.h"
#include "platform/window/tests/XSession.h"

namespace fs = std::filesystem;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::CaptureScreen;
using hlv::platform::testing::CaptureSettledScreen;
using hlv::platform::testing::DifferingPixels;
using hlv::platform::testing::MatchesReference;
using hlv::platform::testing::TakeScreenshot;
using hlv::platform::testing::TestOutputPath;

namespace {


constexpr int kWidth = 1920, kHeight = 1080;

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }
int Distance(std::uint32_t a, std::uint32_t b) {
  return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
         std::abs(Channel(a, 0) - Channel(b, 0));
}

class LauncherScreenshot : public LauncherFolder {
 protected:
  void SetUp() override {
    LauncherFolder::SetUp();
    CopyAssets();
    WriteLauncherOnlySettings();
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    LauncherFolder::TearDown();
  }

  static bool WaitFor(const std::function<bool()>& done, int seconds) {
    return hlv::platform::testing::PollUntil(
        done, [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }, seconds);
  }
  static bool MenuShown() {
    const std::string windows = ProgramOutput({"xdotool", "search", "--onlyvisible", "--name", "^Launcher Menu$"});
    return !windows.empty();
  }
  pid_t pid_ = 0;
};

TEST_F(LauncherScreenshot, TheLauncherMenuOfTheShippedLayout) {
  pid_ = Spawn({}, root_ + "/out.txt");
  ASSERT_GT(pid_, 0);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Socket()); }, 60)) << ReadFile(root_ + "/out.txt");
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(kWidth / 2), std::to_string(kHeight / 2)}), 0);
  ASSERT_EQ(RunProgram({"xdotool", "key", "alt+s"}), 0);
  ASSERT_TRUE(WaitFor(MenuShown, 30)) << ReadFile(root_ + "/out.txt");
  const std::string capture = TestOutputPath("launcher-menu.png");
  ASSERT_TRUE(CaptureSettledScreen(capture, 60)) << "the picture never settled";

  // The menu's corner: the pointer moved by (-32, -150), inside the bounds;
  // the five items (four of the layout and Settings, 64 high, 6 apart)
  // centred in its 414 high column. The first, Quick Start, is selected
  // once the items are in: its list of three rows stands right of the
  // column, past its 10 pixel margin, centred on the first item, with the
  // indicator at its left edge.
  const int menuX = kWidth / 2 - 32, menuY = kHeight / 2 - 150;
  const int top = menuY + (414 - (5 * 64 + 4 * 6)) / 2;
  const int listX = menuX + 64 + 10, listRows = 3 * 46 - 2 * 2;
  const auto shot = TakeScreenshot(0, 0, kWidth, kHeight);
  const std::uint32_t desktop = shot.At(40, 40);
  for (int i = 0; i < 5; ++i) {
    // Somewhere across the item's middle row its icon stands out.
    const int y = top + i * 70 + 32;
    int strongest = 0;
    for (int x = menuX + 8; x < menuX + 56; ++x) strongest = std::max(strongest, Distance(shot.At(x, y), desktop));
    EXPECT_GT(strongest, 120) << "item " << i << " across row " << y;
    if (y > top + 32 + listRows / 2)
      EXPECT_LT(Distance(shot.At(menuX + 100, y), shot.At(menuX + 140, y)), 12)
          << "right of item " << i << " lies the dimmed desktop";
  }
  const int listMiddle = top + 32;
  for (int y : {listMiddle - listRows / 2 + 10, listMiddle, listMiddle + listRows / 2 - 10})
    EXPECT_GT(Distance(shot.At(listX + 150, y), desktop), 120) << "a row of the list at " << y;
  int bar = 0;
  for (int x = listX - 8; x < listX; ++x) bar = std::max(bar, Distance(shot.At(x, listMiddle + 30), desktop));
  EXPECT_GT(bar, 120) << "the indicator at the list's left edge";

  EXPECT_TRUE(MatchesReference(capture, "launcher/tests/references/launcher-menu.png"));
}

// The default settings' launcher: the 3D scene layered over the live
// desktop (breath and follow off so that the picture settles).
TEST_F(LauncherScreenshot, TheSceneOverTheDesktopByDefault) {
  std::ofstream(folder_ + "/Configs/core.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n"
         "  <config catalog=\"General\">\n    <property key=\"StartWithSystem\" value=\"0\"/>\n"
         "    <property key=\"CheckUpdate\" value=\"0\"/>\n  </config>\n"
         "  <config catalog=\"Appearance\">\n    <property key=\"BootAnimate\" value=\"0\"/>\n"
         "    <property key=\"ShowSplash\" value=\"0\"/>\n    <property key=\"CameraBreath\" value=\"0\"/>\n"
         "    <property key=\"CameraFollowCursor\" value=\"0\"/>\n  </config>\n</configuration>\n";
  pid_ = Spawn({}, root_ + "/out.txt", {"LP_NUM_THREADS=2"});
  ASSERT_GT(pid_, 0);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Socket()); }, 60)) << ReadFile(root_ + "/out.txt");
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(kWidth / 2), std::to_string(kHeight / 2)}), 0);
  const std::string bare = root_ + "/bare.png", now = root_ + "/now.png";
  ASSERT_TRUE(CaptureSettledScreen(bare, 30));
  ASSERT_EQ(RunProgram({"xdotool", "key", "alt+s"}), 0);
  // The scene differs from the bare desktop by its whole menu.
  const std::string capture = TestOutputPath("launcher-3d-layered.png");
  ASSERT_TRUE(WaitFor([&] { return CaptureSettledScreen(capture, 10) && DifferingPixels(bare, capture, "0%") > 10000; }, 60))
      << "the scene never settled";
  const std::string log = ReadFile(root_ + "/out.txt");
  EXPECT_EQ(log.find("Cannot initial render engine."), std::string::npos) << log;
  EXPECT_EQ(log.find("Failed to switch target mode."), std::string::npos) << log;
  EXPECT_TRUE(MatchesReference(capture, "launcher/tests/references/launcher-3d-layered.png"));

  // A click on the background hides the scene.
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", "1700", "200"}), 0);
  EXPECT_TRUE(WaitFor([&] {
    if (CaptureScreen(now, 0, 0, kWidth, kHeight) && DifferingPixels(bare, now, "0%") == 0) return true;
    RunProgram({"xdotool", "click", "1"});
    return false;
  }, 20)) << "the launcher stayed";
}

}  // namespace
