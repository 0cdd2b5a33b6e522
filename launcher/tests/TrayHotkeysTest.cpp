// zaq-utils with a notification area: the tray menu's "&Disable Hotkeys"
// turns the hotkey, the gesture hook and the touch service off and stores it
// in core.xml, and choosing it again turns them back on. The display has no
// touch screen: the touch service runs all the same, idle.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "launcher/tests/LauncherFolder.h"
#include "platform/window/tests/XSession.h"

namespace {

namespace fs = std::filesystem;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::SearchWindows;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::ScreenBox;
using hlv::platform::testing::TrayPanel;

// Whether a window named exactly `name` is mapped.
bool Visible(const std::string& name) {
  return !SearchWindows({"--onlyvisible", "--name", "^" + name + "$"}).empty();
}

bool LauncherVisible() { return Visible("ZAQ Utils - Launcher"); }

class TrayHotkeys : public RunningLauncher {
 protected:
  // A value of core.xml, as xmllint reads it.
  std::string Stored(const std::string& catalog, const std::string& key) {
    std::string value = ProgramOutput(
        {"xmllint", "--xpath", "string(//config[@catalog='" + catalog + "']/property[@key='" + key + "']/@value)",
         folder_ + "/Configs/core.xml"});
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
  }
  std::string HotkeyEnable() { return Stored("Hotkey", "Enable"); }

  void Start() {
    Spawn();
    ASSERT_TRUE(WaitUntil([&] { return Ended() || fs::exists(Socket()); }, 60000)) << Output();
    ASSERT_FALSE(Ended()) << Output();
    ASSERT_TRUE(WaitUntil([] { return TrayPanel().width >= 16; })) << "the icon never reached the tray\n" << Output();
  }
  static void ClickTray(const char* button) {
    // xdotool's search dies of an X error when a window goes away while it
    // walks the tree (the menu just chosen closing, say) and finds nothing.
    ScreenBox panel;
    ASSERT_TRUE(WaitUntil([&] {
      panel = TrayPanel();
      return panel.width >= 16;
    })) << "the tray panel is gone";
    RunProgram({"xdotool", "mousemove", std::to_string(panel.x + panel.width / 2),
                std::to_string(panel.y + panel.height / 2), "click", button});
  }
  // Types a menu's mnemonic until `chosen` holds (keys before the menu
  // opens go nowhere).
  template <class Done>
  static bool TypeUntil(const char* key, Done chosen) {
    return WaitUntil([&] {
      if (chosen()) return true;
      RunProgram({"xdotool", "key", key});
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      return chosen();
    });
  }
  bool ChooseDisableHotkeys(const std::string& expected) {
    ClickTray("3");
    return TypeUntil("d", [&] { return HotkeyEnable() == expected; });
  }
  // Presses Alt+S and tells whether the launcher came up within a while.
  bool HotkeyShowsLauncher() {
    RunProgram({"xdotool", "key", "alt+s"});
    return WaitUntil([] { return LauncherVisible(); }, 3000);
  }
};

TEST_F(TrayHotkeys, DisableHotkeysTurnsTheHotkeyTheHookAndTheTouchServiceOffAndBackOn) {
  Start();
  // Each thread takes its name once it watches, on its own connection.
  ASSERT_TRUE(WaitUntil([&] { return HasThread("HookThread"); })) << "the gestures are on by default";
  ASSERT_TRUE(WaitUntil([&] { return HasThread("TouchServiceThr"); })) << Output();
  EXPECT_NE(Output().find("Touch gesture service started."), std::string::npos) << Output();

  ASSERT_TRUE(ChooseDisableHotkeys("0")) << Output();
  EXPECT_TRUE(WaitUntil([&] { return !HasThread("HookThread"); })) << "the hook thread ended";
  EXPECT_TRUE(WaitUntil([&] { return !HasThread("TouchServiceThr"); })) << "the touch service ended";
  EXPECT_FALSE(HotkeyShowsLauncher()) << "Alt+S is dead";

  ASSERT_TRUE(ChooseDisableHotkeys("1")) << Output();
  EXPECT_TRUE(WaitUntil([&] { return HasThread("HookThread"); })) << "the hook thread is back";
  EXPECT_TRUE(WaitUntil([&] { return HasThread("TouchServiceThr"); })) << "the touch service is back";
  EXPECT_TRUE(HotkeyShowsLauncher()) << "Alt+S shows the launcher again";

  kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
}

}  // namespace
