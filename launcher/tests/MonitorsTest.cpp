// zaq-utils on two monitors of different sizes side by side (scripts/xtest
// --monitors 1280x1024,1024x768 over a root painted #204080): Alt+S opens
// the launcher on the monitor under the pointer, at that monitor's place and
// size, and the desktop of that monitor shows through dimmed; hidden and
// opened again with the pointer on the other monitor, it follows the
// pointer there. The pointer visits each monitor's middle and the columns
// on either side of the border between them. A change of the right
// monitor's mode (xrandr) hides the launcher, which then opens at the new
// size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "launcher/tests/LauncherFolder.h"
#include "platform/window/tests/XSession.h"

namespace {

namespace fs = std::filesystem;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::SearchWindows;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::ScreenBox;
using hlv::platform::testing::TakeScreenshot;
using hlv::platform::testing::WindowBox;

const ScreenBox kLeft{0, 0, 1280, 1024}, kRight{1280, 0, 1024, 768};

bool Near(std::uint32_t rgb, int r, int g, int b) {
  constexpr int kTolerance = 2;
  return std::abs(int(rgb >> 16 & 0xFF) - r) <= kTolerance && std::abs(int(rgb >> 8 & 0xFF) - g) <= kTolerance &&
         std::abs(int(rgb & 0xFF) - b) <= kTolerance;
}

class Monitors : public RunningLauncher {
 protected:
  void Start() {
    WriteLauncherOnlySettings();
    Spawn();
    ASSERT_TRUE(WaitUntil([&] { return Ended() || fs::exists(Socket()); }, 60000)) << Output();
    ASSERT_FALSE(Ended()) << Output();
    ASSERT_TRUE(WaitUntil([&] { return !(launcher_ = LauncherWindow()).empty(); })) << Output();
  }
  static std::string LauncherWindow() {
    const std::string found = SearchWindows({"--name", "^ZAQ Utils - Launcher$"});
    return found.substr(0, found.find('\n'));
  }
  bool Mapped() {
    return ProgramOutput({"xwininfo", "-id", launcher_}).find("Map State: IsViewable") != std::string::npos;
  }
  // Near its bottom right corner, away from the theme's button and the menu
  // beside the pointer, `monitor` shows the launcher's background, black at
  // the default density 150, over the desktop: (32, 64, 128) x 105 / 255.
  bool Dimmed(const ScreenBox& monitor) {
    pixel_ = TakeScreenshot(monitor.x + monitor.width - 40, monitor.y + monitor.height - 40, 1, 1).At(0, 0);
    return Near(pixel_, 13, 26, 53);
  }

  // Shows the launcher with the pointer at (x, y) and waits until it covers
  // `monitor` and its show animation has ended.
  void ShowAt(int x, int y, const ScreenBox& monitor) {
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}), 0);
    ASSERT_EQ(RunProgram({"xdotool", "key", "alt+s"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return Mapped() && WindowBox(launcher_) == monitor; }))
        << "the launcher is at " << WindowBox(launcher_) << ", not " << monitor << "\n"
        << Output();
    // Dimmed once the show animation has ended: the next press hides it.
    ASSERT_TRUE(WaitUntil([&] { return Dimmed(monitor); })) << std::hex << pixel_ << "\n" << Output();
  }

  std::string launcher_;
  std::uint32_t pixel_ = 0;
};

TEST_F(Monitors, TheLauncherOpensOnTheMonitorUnderThePointerAtItsSize) {
  Start();
  struct Visit {
    int x, y;
    ScreenBox monitor;
  };
  const Visit visits[] = {{640, 512, kLeft}, {1792, 384, kRight}, {1279, 0, kLeft}, {1280, 767, kRight}};
  for (const Visit& visit : visits) {
    SCOPED_TRACE("pointer at " + std::to_string(visit.x) + "," + std::to_string(visit.y));
    ShowAt(visit.x, visit.y, visit.monitor);
    ASSERT_EQ(RunProgram({"xdotool", "key", "alt+s"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return !Mapped(); })) << "the second press hid it\n" << Output();
  }
}

TEST_F(Monitors, AModeChangeHidesTheLauncherWhichThenOpensAtTheNewSize) {
  Start();
  ShowAt(1792, 384, kRight);
  ASSERT_EQ(RunProgram({"xrandr", "--output", "DUMMY1", "--mode", "800x600"}), 0);
  ASSERT_TRUE(WaitUntil([&] { return !Mapped(); })) << "the mode change hid it\n" << Output();
  ShowAt(1792, 384, ScreenBox{1280, 0, 800, 600});
}

}  // namespace
