// The preferences frame in the running zaq-utils, on two monitors side by
// side (1280x1024 and 1024x768) with a window manager and a notification
// area. Opened from the launcher's menu widget on the right monitor it lies
// centred there and holds the launcher and the tray's menu off; its close
// box writes nothing. Opened again from the tray's menu, "Enable Hotkey"
// cleared and the start-up delay set to 5, Save reaches the running program
// at once: Alt+S no longer shows the launcher and the autostart entry starts
// it with "-delay 5000".
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "launcher/tests/LauncherOnScreen.h"

namespace {

namespace fs = std::filesystem;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::ScreenBox;
using hlv::platform::testing::TakeScreenshot;

const char kTitle[] = "Preferences - ZAQ Utils";
const ScreenBox kRight{1280, 0, 1024, 768};

// Where the General page's controls lie from the top left of the frame's
// client area at scale 1 (the frame opens on General at the size that page
// needs), and the Save tool from its bottom left: the middles of the
// "Enable Hotkey" box and of the delay box, and of the Save tool.
constexpr int kHotkeyBoxX = 150, kHotkeyBoxY = 251;
constexpr int kDelayBoxX = 406, kDelayBoxY = 358;
constexpr int kSaveX = 61, kSaveFromBottom = 112;

class PreferencesProgram : public LauncherOnScreen {
 protected:
  void Start() {
    std::ofstream(folder_ + "/Configs/core.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n"
           "  <config catalog=\"General\">\n    <property key=\"StartWithSystem\" value=\"1\"/>\n"
           "    <property key=\"CheckUpdate\" value=\"0\"/>\n  </config>\n"
           "  <config catalog=\"Appearance\">\n    <property key=\"LaunchMode\" value=\"0\"/>\n"
           "    <property key=\"BootAnimate\" value=\"0\"/>\n    <property key=\"ShowSplash\" value=\"0\"/>\n"
           "  </config>\n</configuration>\n";
    Spawn();
    ASSERT_TRUE(WaitUntil([&] { return Ended() || fs::exists(Socket()); }, 60000)) << Output();
    ASSERT_FALSE(Ended()) << Output();
    ASSERT_TRUE(WaitUntil([] { return hlv::platform::testing::TrayPanel().width >= 16; }))
        << "the icon never reached the tray\n"
        << Output();
  }
  std::string Core() const { return folder_ + "/Configs/core.xml"; }
  std::string Entry() const { return root_ + "/xdg/autostart/zaq-utils.desktop"; }
  std::string Stored(const std::string& catalog, const std::string& key) const {
    std::string value = ProgramOutput({"xmllint", "--xpath",
                                       "string(//config[@catalog='" + catalog + "']/property[@key='" + key + "']/@value)",
                                       Core()});
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  static std::string Sha256(const std::string& path) {
    const std::string line = ProgramOutput({"sha256sum", path});
    return line.substr(0, line.find(' '));
  }
  // The Exec line of the autostart entry, once desktop-file-validate takes it.
  std::string ValidEntryExec() const {
    if (RunProgram({"desktop-file-validate", Entry()}) != 0) return "invalid: " + ReadFile(Entry());
    const std::string text = ReadFile(Entry());
    const std::size_t exec = text.find("\nExec=");
    return exec == std::string::npos ? "" : text.substr(exec + 6, text.find('\n', exec + 1) - exec - 6);
  }

  // Whether window `id` is mapped. Asked by id: a search by name walks the
  // whole tree and fails when a window goes away under it, which would read
  // as "not shown".
  static bool Mapped(unsigned long id) {
    return id && ProgramOutput({"xwininfo", "-id", std::to_string(id)}).find("Map State: IsViewable") !=
                     std::string::npos;
  }
  bool LauncherShown() const { return Mapped(launcher_); }
  static unsigned long Frame() {
    const std::vector<unsigned long> frames = Shown(kTitle);
    return frames.size() == 1 ? frames[0] : 0;
  }
  // Whether Alt+S brings the launcher up within a few seconds.
  bool HotkeyShowsLauncher() const {
    RunProgram({"xdotool", "key", "alt+s"});
    return WaitUntil([&] { return LauncherShown(); }, 3000);
  }
  // The tray icon's right click, then the menu's "p", until the frame shows;
  // its id.
  static unsigned long OpenFromTray() {
    unsigned long frame = 0;
    Until(
        [] {
          const ScreenBox panel = hlv::platform::testing::TrayPanel();
          Click(panel.x + panel.width / 2, panel.y + panel.height / 2, 3);
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          RunProgram({"xdotool", "key", "p"});
        },
        [&] { return (frame = Frame()) != 0; });
    return frame;
  }
  // Clicks the frame's client point (x, y), then presses `keys`, until the
  // picture of the `width` columns around it changes; the pointer is moved
  // off the frame before each look.
  static bool ChangeAt(unsigned long frame, int x, int y, int width, const std::vector<std::string>& keys) {
    const WindowBox box = Client(frame);
    const auto look = [&] { return TakeScreenshot(box.x + x - width / 2, box.y + y - 8, width, 16).rgb; };
    const auto before = look();
    return Until(
        [&] {
          Click(box.x + x, box.y + y);
          if (!keys.empty()) {
            std::vector<std::string> press = {"xdotool", "key"};
            press.insert(press.end(), keys.begin(), keys.end());
            RunProgram(press);
          }
          RunProgram({"xdotool", "mousemove", std::to_string(box.x - 20), std::to_string(box.y - 20)});
        },
        [&] { return look() != before; });
  }

  unsigned long launcher_ = 0;
};

TEST_F(PreferencesProgram, TrayAutostartMonitorTheFrameHoldsTheLauncherOffAndSaveReachesTheProgram) {
  Start();
  EXPECT_EQ(ValidEntryExec(), folder_ + "/zaq-utils");
  const std::string seeded = Sha256(Core());

  // The launcher on the right monitor; its menu widget's "&Preference".
  RunProgram({"xdotool", "mousemove", std::to_string(kRight.x + kRight.width / 2), std::to_string(kRight.height / 2)});
  ASSERT_TRUE(Until([] { RunProgram({"xdotool", "key", "alt+s"}); },
                    [] { return !Shown("Launcher Menu Widget Window").empty(); }))
      << Output();
  ASSERT_TRUE(WaitUntil([&] { return (launcher_ = FindWindow("ZAQ Utils - Launcher")) != 0; }));
  const std::vector<unsigned long> widgets = Shown("Launcher Menu Widget Window");
  ASSERT_FALSE(widgets.empty());
  const WindowBox widget = Geometry(widgets[0]);
  unsigned long first = 0;
  ASSERT_TRUE(Until(
      [&] {
        Click(widget.x + widget.width / 2, widget.y + widget.height / 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        RunProgram({"xdotool", "key", "p"});
      },
      [&] { return (first = Frame()) != 0; }))
      << Output();
  EXPECT_TRUE(WaitUntil([&] { return !LauncherShown(); })) << "the launcher hides for the frame";
  const WindowBox box = Client(first);
  EXPECT_NEAR(box.x + box.width / 2, kRight.x + kRight.width / 2, 20) << box.x << "," << box.y;
  EXPECT_NEAR(box.y + box.height / 2, kRight.y + kRight.height / 2, 40) << box.x << "," << box.y;

  // While it is open neither Alt+S nor the tray's menu reaches anything.
  EXPECT_FALSE(HotkeyShowsLauncher());
  Click(hlv::platform::testing::TrayPanel().x + 8, hlv::platform::testing::TrayPanel().y + 8, 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  RunProgram({"xdotool", "key", "p"});
  EXPECT_FALSE(WaitUntil([] { return Shown(kTitle).size() > 1; }, 2000)) << "a second frame opened";
  RunProgram({"xdotool", "key", "Escape"});

  // The close box writes nothing, and the hotkey works again.
  ASSERT_TRUE(Until([&] { hlv::platform::testing::RequestClose(first); }, [&] { return !Mapped(first); }));
  EXPECT_EQ(Sha256(Core()), seeded) << ReadFile(Core());
  ASSERT_TRUE(Until([] { RunProgram({"xdotool", "key", "alt+s"}); }, [&] { return LauncherShown(); })) << Output();
  ASSERT_TRUE(Until([] { RunProgram({"xdotool", "key", "alt+s"}); }, [&] { return !LauncherShown(); })) << Output();

  // From the tray: "Enable Hotkey" cleared, a delay of 5 s, Save.
  const unsigned long second = OpenFromTray();
  ASSERT_NE(second, 0u) << Output();
  ASSERT_TRUE(Settle(Client(second)));
  EXPECT_TRUE(ChangeAt(second, kHotkeyBoxX, kHotkeyBoxY, 20, {})) << "Enable Hotkey";
  // Tab takes the focus on, so that the caret is not in the picture.
  EXPECT_TRUE(ChangeAt(second, kDelayBoxX, kDelayBoxY, 44, {"ctrl+a", "BackSpace", "5", "Tab"})) << "the delay";
  const WindowBox general = Client(second);
  ASSERT_TRUE(Until([&] { Click(general.x + kSaveX, general.y + general.height - kSaveFromBottom); },
                    [&] { return !Mapped(second); }))
      << Output();
  EXPECT_EQ(Stored("Hotkey", "HotkeyType"), "0");
  EXPECT_EQ(Stored("Hotkey", "HotkeyChar"), "S");
  EXPECT_EQ(Stored("General", "SystemStartDelay"), "5");
  EXPECT_EQ(ValidEntryExec(), folder_ + "/zaq-utils -delay 5000");
  EXPECT_FALSE(HotkeyShowsLauncher()) << "the hotkey is off in the running program";

  kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
}

}  // namespace
