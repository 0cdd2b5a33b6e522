// The tray icon in a real notification area (trayer) with a notification
// server on a private session bus: clicks on the icon, the menu opened by
// a right click and chosen by its mnemonics, and balloons as notifications.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "helvar/ConfigXML.h"
#include "helvar/Resources.h"
#include "helvar/ui/TrayIcon.h"
#include "platform/process/tests/BackgroundProgram.h"
#include "shell/tray/tests/TrayTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;
using test::RecordingLink;
using test::WaitFor;

using hlv::platform::testing::ScreenBox;
using hlv::platform::testing::TrayPanel;

class TrayIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TrayLink::Set(&link_);
    ASSERT_TRUE(TrayIcon::Initial());
    ASSERT_NE(TrayIcon::GetInstance(), nullptr);
    // The panel grows to take the icon once it is embedded.
    ASSERT_TRUE(WaitFor([] { return TrayPanel().width >= 16; })) << "the icon never reached the tray";
  }
  void TearDown() override {
    g_modal_reference = nullptr;
    TrayIcon::Cleanup();
    WaitFor([] { return false; }, 0.1);
    TrayLink::Set(nullptr);
  }

  static void ClickIcon(const char* button) {
    const ScreenBox panel = TrayPanel();
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(panel.x + panel.width / 2),
                          std::to_string(panel.y + panel.height / 2), "click", button}),
              0);
  }
  // Waits until the link has seen `count` calls; false when it never did.
  bool CallsReach(size_t count) {
    return WaitFor([&] { return link_.calls.size() >= count; }, 10);
  }

  RecordingLink link_;
};

TEST_F(TrayIconTest, LeftClickShowsAHiddenLauncherAndHidesAnIdleShownOne) {
  ClickIcon("1");
  ASSERT_TRUE(CallsReach(1));
  EXPECT_EQ(link_.calls, (std::vector<std::string>{"show"}));

  link_.shown = true;
  ClickIcon("1");
  ASSERT_TRUE(CallsReach(2));
  EXPECT_EQ(link_.calls, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(TrayIconTest, LeftClickDuringAnAnimationOrUnderAModalWindowDoesNothing) {
  struct Case {
    const char* name;
    bool animating;
    bool modal;
  };
  wxWindow modal;  // only its address matters
  for (const Case& c : {Case{"while hiding", true, false}, Case{"modal box up", false, true}}) {
    link_.calls.clear();
    link_.shown = true;
    link_.animating = c.animating;
    g_modal_reference = c.modal ? &modal : nullptr;
    ClickIcon("1");
    // A click that does something answers within this wait; a later one
    // of the other kind proves the first was delivered and dropped.
    WaitFor([&] { return !link_.calls.empty(); }, 1.5);
    EXPECT_TRUE(link_.calls.empty()) << c.name;
  }
  g_modal_reference = nullptr;
  link_.animating = false;
  ClickIcon("1");
  EXPECT_TRUE(CallsReach(1)) << "the icon took no click at all";
}

// Types `keys` into the menu once it has opened.
class MenuDriver : public wxTimer {
 public:
  explicit MenuDriver(std::string keys) : keys_(std::move(keys)) {}
  void Notify() override {
    if (opened && !keysSent_) {
      keysSent_ = true;
      RunProgram({"xdotool", "key", keys_});
    }
  }
  bool opened = false;
  // The check items' marks when the menu opened.
  std::map<int, bool> marks;

 private:
  std::string keys_;
  bool keysSent_ = false;
};

class TrayMenuTest : public TrayIconTest {
 protected:
  void SetUp() override {
    TrayIconTest::SetUp();
    if (HasFatalFailure()) return;
    TrayIcon::GetInstance()->Bind(wxEVT_MENU_OPEN, &TrayMenuTest::OnMenuOpen, this);
  }
  void OnMenuOpen(wxMenuEvent& event) {
    event.Skip();
    if (!driver_) return;
    if (wxMenu* menu = event.GetMenu())
      for (int id : {TrayIcon::ID_MENU_DISABLE, TrayIcon::ID_MENU_LOCK})
        if (wxMenuItem* item = menu->FindItem(id)) driver_->marks[id] = item->IsChecked();
    driver_->opened = true;
  }
  // Right-clicks the icon and types `key` into the menu; false when the
  // expected number of calls never came.
  bool Choose(MenuDriver& driver, size_t calls) {
    driver_ = &driver;
    driver.Start(50);
    ClickIcon("3");
    const bool reached = CallsReach(calls);
    // The menu has closed by now when the key chose an entry.
    WaitFor([&] { return driver.opened; }, 5);
    driver.Stop();
    driver_ = nullptr;
    return reached;
  }

  MenuDriver* driver_ = nullptr;
};

TEST_F(TrayMenuTest, MenuShowsTheLockMarkAndItsMnemonicsRunTheCommands) {
  struct Case {
    const char* name;
    const char* key;
    bool locked;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"lock shows the informing overlay", "l", false, {"lock", "informing"}},
      {"unlock shows nothing", "l", true, {"unlock"}},
      {"switch theme", "s", false, {"theme box"}},
      {"preference without its frame only hides", "p", false, {"hide"}},
      {"exit asks the launcher to close", "e", false, {"close"}},
  };
  link_.shown = true;
  for (const Case& c : cases) {
    link_.calls.clear();
    link_.locked = c.locked;
    MenuDriver driver(c.key);
    EXPECT_TRUE(Choose(driver, c.calls.size())) << c.name;
    EXPECT_TRUE(driver.opened) << c.name;
    EXPECT_EQ(driver.marks[TrayIcon::ID_MENU_LOCK], c.locked) << c.name;
    EXPECT_EQ(link_.calls, c.calls) << c.name;
  }
}

std::string HotkeyEnable(const std::string& file) {
  std::string value = ProgramOutput(
      {"xmllint", "--xpath", "string(//config[@catalog='Hotkey']/property[@key='Enable']/@value)", file});
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

TEST_F(TrayMenuTest, DisableHotkeysWritesTheSettingAndSwitchesTheHotkeys) {
  struct Case {
    const char* name;
    bool manager, enabled;
    bool mark;
    const char* stored;
    const char* call;
  };
  const Case cases[] = {
      {"no hotkey manager: the mark starts off", false, false, false, "0", "hotkeys off"},
      {"hotkeys on", true, true, false, "0", "hotkeys off"},
      {"hotkeys off: the mark is on", true, false, true, "1", "hotkeys on"},
  };
  for (const Case& c : cases) {
    char pattern[] = "/tmp/hlv-tray-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    {
      ConfigXML config(wxString::FromUTF8(folder + "/core.xml"), wxString::FromUTF8(folder));
      link_.config = &config;
      link_.hotkeyManager = c.manager;
      link_.hotkeysEnabled = c.enabled;
      link_.calls.clear();
      MenuDriver driver("d");
      EXPECT_TRUE(Choose(driver, 1)) << c.name;
      EXPECT_TRUE(driver.opened) << c.name;
      EXPECT_EQ(driver.marks[TrayIcon::ID_MENU_DISABLE], c.mark) << c.name;
      EXPECT_EQ(link_.calls, std::vector<std::string>{c.call}) << c.name;
      EXPECT_EQ(HotkeyEnable(folder + "/core.xml"), c.stored) << c.name;
      link_.config = nullptr;
    }
    RunProgram({"rm", "-rf", folder});
  }
}

TEST_F(TrayMenuTest, NoMenuOpensUnderAModalWindow) {
  wxWindow modal;  // only its address matters
  g_modal_reference = &modal;
  EXPECT_EQ(TrayIcon::GetInstance()->CreatePopupMenu(), nullptr);
  MenuDriver driver("Escape");
  driver_ = &driver;
  ClickIcon("3");
  WaitFor([&] { return driver.opened; }, 1.5);
  driver_ = nullptr;
  EXPECT_FALSE(driver.opened);
  g_modal_reference = nullptr;
}

TEST_F(TrayIconTest, BalloonBecomesANotifyCallWithItsTitleAndText) {
  hlv::testing::BackgroundProgram monitor(
      {"dbus-monitor", "--session", "interface='org.freedesktop.Notifications',member='Notify'"});
  ASSERT_TRUE(monitor.Started());
  // The monitor prints its own name grant once it listens.
  ASSERT_TRUE(WaitFor([&] { return monitor.Output().find("NameAcquired") != std::string::npos ||
                                   monitor.Output().find("NameLost") != std::string::npos; },
                      10));
  EXPECT_TRUE(TrayIcon::GetInstance()->ShowBalloon("Balloon title 17", "Balloon text 42", 0, 0));
  EXPECT_TRUE(WaitFor([&] {
    const std::string seen = monitor.Output();
    return seen.find("member=Notify") != std::string::npos && seen.find("\"Balloon title 17\"") != std::string::npos &&
           seen.find("\"Balloon text 42\"") != std::string::npos;
  }, 10)) << monitor.Output();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
