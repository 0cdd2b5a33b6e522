// What a user sees: zaq-utils with the shipped layout in a temporary program
// folder on a private 1920 x 1080 display with a compositor, the pointer at
// the centre, Alt+S. The screen is compared with
// launcher/tests/references/launcher-menu.png until it matches, and the
// items and the list of the first are probed where the theme places them.
// The capture stays in build/test-output/launcher-menu.png.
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
#include <vector>

#include "launcher/tests/LauncherFolder.h"
#include "platform/window/tests/XSession.h"

namespace fs = std::filesystem;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::SearchWindows;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::CaptureScreen;
using hlv::platform::testing::CaptureSettledScreen;
using hlv::platform::testing::DifferingPixels;
using hlv::platform::testing::PauseBriefly;
using hlv::platform::testing::ScreenMatchesReference;
using hlv::platform::testing::TakeScreenshot;

namespace {


constexpr int kWidth = 1920, kHeight = 1080;
hlv::platform::testing::ScreenBox WholeScreen() { return {0, 0, kWidth, kHeight}; }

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
    const std::string windows = SearchWindows({"--onlyvisible", "--name", "^Launcher Menu$"});
    return !windows.empty();
  }
  // Starts the program with the 3D launcher's settings (breath and follow
  // off so that the picture settles) and `graphic`'s properties, the
  // environment's variables added, and Alt+S: the screen is compared with
  // `reference` until it matches; `bare` holds the desktop before. Neither
  // engine failure is logged.
  void ShowScene(const std::string& graphic, const std::vector<std::string>& environment, const std::string& reference,
                 const std::string& bare) {
    std::ofstream(folder_ + "/Configs/core.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n"
           "  <config catalog=\"General\">\n    <property key=\"StartWithSystem\" value=\"0\"/>\n"
           "    <property key=\"CheckUpdate\" value=\"0\"/>\n  </config>\n"
           "  <config catalog=\"Appearance\">\n    <property key=\"BootAnimate\" value=\"0\"/>\n"
           "    <property key=\"ShowSplash\" value=\"0\"/>\n    <property key=\"CameraBreath\" value=\"0\"/>\n"
           "    <property key=\"CameraFollowCursor\" value=\"0\"/>\n  </config>\n"
           "  <config catalog=\"Graphic\">\n"
        << graphic << "  </config>\n</configuration>\n";
    std::vector<std::string> variables = {"LP_NUM_THREADS=2"};
    variables.insert(variables.end(), environment.begin(), environment.end());
    pid_ = Spawn({}, root_ + "/out.txt", variables);
    ASSERT_GT(pid_, 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(Socket()); }, 60)) << ReadFile(root_ + "/out.txt");
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(kWidth / 2), std::to_string(kHeight / 2)}), 0);
    ASSERT_TRUE(CaptureSettledScreen(bare, 30));
    ASSERT_EQ(RunProgram({"xdotool", "key", "alt+s"}), 0);
    ASSERT_TRUE(ScreenMatchesReference(WholeScreen, reference, "10%", 0.005, PauseBriefly, 60));
    const std::string log = ReadFile(root_ + "/out.txt");
    EXPECT_EQ(log.find("Cannot initial render engine."), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed to switch target mode."), std::string::npos) << log;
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
  EXPECT_TRUE(ScreenMatchesReference(WholeScreen, "launcher/tests/references/launcher-menu.png", "10%", 0.005,
                                     PauseBriefly, 60));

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
    if (y > top + 32 + listRows / 2) {
      EXPECT_LT(Distance(shot.At(menuX + 100, y), shot.At(menuX + 140, y)), 12)
          << "right of item " << i << " lies the dimmed desktop";
    }
  }
  const int listMiddle = top + 32;
  for (int y : {listMiddle - listRows / 2 + 10, listMiddle, listMiddle + listRows / 2 - 10})
    EXPECT_GT(Distance(shot.At(listX + 150, y), desktop), 120) << "a row of the list at " << y;
  int bar = 0;
  for (int x = listX - 8; x < listX; ++x) bar = std::max(bar, Distance(shot.At(x, listMiddle + 30), desktop));
  EXPECT_GT(bar, 120) << "the indicator at the list's left edge";
}

// The default settings' launcher: the 3D scene layered over the live
// desktop (breath and follow off so that the picture settles).
TEST_F(LauncherScreenshot, TheSceneOverTheDesktopByDefault) {
  const std::string bare = root_ + "/bare.png", now = root_ + "/now.png";
  ShowScene("", {}, "launcher/tests/references/launcher-3d-layered.png", bare);
  if (HasFatalFailure()) return;

  // The second item (its icon's middle on the screen) takes the selection
  // from the first, whose list goes from beside it; the launcher stays.
  const int listX = 1092, listY = 413, itemX = 960, itemY = 527;
  const std::uint32_t firstList = TakeScreenshot(listX, listY, 1, 1).At(0, 0);
  const auto shown = [] {
    return !SearchWindows({"--onlyvisible", "--name", "^ZAQ Utils - Launcher$"}).empty();
  };
  EXPECT_TRUE(WaitFor([&] {
    if (Distance(TakeScreenshot(listX, listY, 1, 1).At(0, 0), firstList) > 60) return true;
    RunProgram({"xdotool", "mousemove", std::to_string(itemX), std::to_string(itemY), "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    return false;
  }, 30)) << "the first item's list stayed";
  EXPECT_TRUE(shown()) << "the launcher went";

  // A right drag of 100 pixels up on empty space zooms. Moves within one
  // 16 ms tick are dropped, so the last comes well after the one before.
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", "1700", "700", "mousedown", "3"}), 0);
  for (int y = 680; y >= 600; y -= 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    RunProgram({"xdotool", "mousemove", "1700", std::to_string(y)});
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  RunProgram({"xdotool", "mousemove", "1701", "600"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(RunProgram({"xdotool", "mouseup", "3"}), 0);
  EXPECT_TRUE(shown()) << "the right button hid the launcher";

  // A click on the background hides the scene and stores the zoom: 170 at
  // first, 100 pixels nearer at this height is 211.
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", "1700", "200"}), 0);
  EXPECT_TRUE(WaitFor([&] {
    if (CaptureScreen(now, 0, 0, kWidth, kHeight) && DifferingPixels(bare, now, "0%") == 0) return true;
    RunProgram({"xdotool", "click", "1"});
    return false;
  }, 20)) << "the launcher stayed";
  const std::string core = folder_ + "/Configs/core.xml";
  EXPECT_TRUE(WaitFor([&] {
    std::string value = ProgramOutput(
        {"xmllint", "--xpath", "string(//config[@catalog='Appearance']/property[@key='Magnification']/@value)", core});
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value == "211";
  }, 20)) << ReadFile(core);
}

// Mode 2: the scene over the desktop's wallpaper, read through GSettings
// from a keyfile of the test's own. The wallpaper's four quadrants differ, so
// a mirrored or turned picture shows at the corners.
TEST_F(LauncherScreenshot, TheSceneOverTheWallpaper) {
  const std::string wallpaper = root_ + "/wallpaper.png";
  const std::uint32_t quadrants[] = {0xC82828, 0x28C828, 0x2828C8, 0xC8C828};  // top left, right; bottom left, right
  const auto colour = [](std::uint32_t rgb) {
    return "rgb(" + std::to_string(Channel(rgb, 16)) + "," + std::to_string(Channel(rgb, 8)) + "," +
           std::to_string(Channel(rgb, 0)) + ")";
  };
  ASSERT_EQ(RunProgram({"convert", "-size", "1920x1080", "xc:" + colour(quadrants[3]), "-fill", colour(quadrants[0]),
                        "-draw", "rectangle 0,0 959,539", "-fill", colour(quadrants[1]), "-draw",
                        "rectangle 960,0 1919,539", "-fill", colour(quadrants[2]), "-draw",
                        "rectangle 0,540 959,1079", wallpaper}),
            0);
  const std::string xdg = root_ + "/xdg";
  fs::create_directories(xdg + "/glib-2.0/settings");
  std::ofstream(xdg + "/glib-2.0/settings/keyfile")
      << "[org/gnome/desktop/background]\npicture-uri='file://" << wallpaper << "'\n";
  ShowScene("    <property key=\"DisplayMode\" value=\"0\"/>\n",
            {"GSETTINGS_BACKEND=keyfile", "XDG_CONFIG_HOME=" + xdg},
            "launcher/tests/references/launcher-3d-wallpaper.png", root_ + "/bare.png");
  if (HasFatalFailure()) return;
  // The corners show the wallpaper's own quadrants under the scene's
  // background of density 150.
  const auto shot = TakeScreenshot(0, 0, kWidth, kHeight);
  const int corners[][2] = {{4, 4}, {kWidth - 5, 4}, {4, kHeight - 5}, {kWidth - 5, kHeight - 5}};
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t wall = quadrants[i], seen = shot.At(corners[i][0], corners[i][1]);
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(Channel(seen, shift), Channel(wall, shift) * 150 / 255, 6)
          << "corner " << i << " channel " << shift << " shows " << std::hex << seen;
  }
}

}  // namespace
