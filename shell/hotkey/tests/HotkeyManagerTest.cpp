// The hotkey manager's settings and its process check against a recording
// fake of the desktop (launcher window, hotkey grab, hook thread, touch
// service, programs).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/tests/TestHandler.h"
#include "core/events/tests/WxConsole.h"
#include "helvar/EventManager.h"
#include "helvar/HotkeyManager.h"
#include "shell/hotkey/HotkeyPorts.h"
#include "shell/hotkey/tests/HotkeySettings.h"

namespace Helvar {

// Builds a manager directly on the given ports, without Initial, so INSTANCE stays untouched and
// no real desktop is involved. The delete is written in a lambda of this class instead of left to
// std::default_delete; capturing nothing, it converts to the plain function pointer in the return
// type.
class HotkeyManagerTestAccess {
 public:
  static std::unique_ptr<HotkeyManager, void (*)(HotkeyManager*)> Make(std::unique_ptr<HotkeyPorts> ports) {
    return {new HotkeyManager(std::move(ports)), [](HotkeyManager* manager) { delete manager; }};
  }
};

namespace {

::testing::Environment* const wx = ::testing::AddGlobalTestEnvironment(new test::WxConsole);

// What the manager did, in order: "register 1 0x53", "unregister",
// "start 1", "stop".
struct Desktop {
  bool launcher = true;
  // What StartHook answers; false plays a hook thread that cannot start.
  bool hookStarts = true;
  bool excludedRuns = false;
  // The flag passed with the latest ExcludedProgramRuns call.
  bool askedForeground = false;
  // The distance as it stood when the hook was last started; later changes do not show here.
  int gestureDistance = 0;
  bool hookRunning = false;
  std::vector<std::string> calls;
  // The touch service, apart from the calls: it follows only Enable.
  bool touchRunning = false;
  int touchStarts = 0;
  int touchStops = 0;
};

// The manager owns its ports, so the record lives outside in a Desktop that the test can still
// read after the manager is gone. The Desktop must outlive the manager.
class FakePorts final : public HotkeyPorts {
 public:
  explicit FakePorts(Desktop& desktop) : desktop_(desktop) {}
  bool LauncherExists() override { return desktop_.launcher; }
  void RegisterHotkey(std::int32_t modifiers, std::uint8_t key) override {
    // The longest text, "register -2147483648 0xFF", takes 25 characters and the terminator, so 32
    // are enough.
    char text[32];
    std::snprintf(text, sizeof text, "register %d 0x%02X", modifiers, key);
    desktop_.calls.push_back(text);
  }
  void UnregisterHotkey() override { desktop_.calls.push_back("unregister"); }
  bool StartHook(std::int32_t gestureType, const std::atomic<std::int32_t>& distance) override {
    // Recorded before the result is known, so a failed start appears among the calls too.
    desktop_.calls.push_back("start " + std::to_string(gestureType));
    desktop_.gestureDistance = distance.load();
    desktop_.hookRunning = desktop_.hookStarts;
    return desktop_.hookRunning;
  }
  void StopHook() override {
    desktop_.calls.push_back("stop");
    desktop_.hookRunning = false;
  }
  bool HookRunning() const override { return desktop_.hookRunning; }
  void StartTouch() override {
    desktop_.touchRunning = true;
    ++desktop_.touchStarts;
  }
  void StopTouch() override {
    desktop_.touchRunning = false;
    // Counts calls, not changes of state: stopping a service that is not running adds one as well.
    ++desktop_.touchStops;
  }
  bool TouchRunning() const override { return desktop_.touchRunning; }
  bool ExcludedProgramRuns(const ExcludedProcesses&, bool foregroundOnly) override {
    desktop_.askedForeground = foregroundOnly;
    return desktop_.excludedRuns;
  }

 private:
  Desktop& desktop_;
};

using Settings = test::HotkeySettings;

class HotkeyManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without an event manager the hook states would be dropped silently, and codes_ would stay
    // empty in every test.
    ASSERT_TRUE(EventManager::Initial());
    states_ = new test::TestHandler([this](Event& event) {
      codes_.push_back(event.code);
      return S_OK;
    });
    EventManager::GetInstance()->BindEvent(states_, EVENT::STATE);
  }
  void TearDown() override {
    // The handler captures this fixture, so it has to be unbound before the fixture goes; only
    // then is the fixture's reference given back.
    EventManager::GetInstance()->UnbindEvent(states_, EVENT::STATE);
    states_->Release();
  }
  // Calls since the last look.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    // The swap leaves the record empty, so the next look shows only what happened after this one.
    calls.swap(desktop_.calls);
    return calls;
  }

  // Declared before manager_, whose ports refer to it: it is built first and destroyed last.
  Desktop desktop_;
  decltype(HotkeyManagerTestAccess::Make(nullptr)) manager_ =
      HotkeyManagerTestAccess::Make(std::make_unique<FakePorts>(desktop_));
  Settings settings_;
  test::TestHandler* states_ = nullptr;
  std::vector<std::int32_t> codes_;
};

using Calls = std::vector<std::string>;

// One registration only: Config stores the hotkey while the manager is still disabled, and Enable
// then starts the hook before it registers.
TEST_F(HotkeyManagerTest, DefaultsRegisterAltSAndStartTheRocker) {
  manager_->Config(settings_);
  EXPECT_EQ(TakeCalls(), (Calls{"start 1", "register 1 0x53"}));
  EXPECT_TRUE(manager_->IsEnabled());
  EXPECT_EQ(desktop_.gestureDistance, 250);
}

// A changed hotkey is registered twice: ApplyHotkey swaps it at once because the manager is
// enabled, then Enable stops and restarts everything. An empty character skips ApplyHotkey and
// leaves just the four calls of Enable. Without a modifier bit the stored modifiers become 0, so
// Enable neither unregisters nor registers. In the first row U+0153 & 0xFF gives 0x53, the key of
// S.
TEST_F(HotkeyManagerTest, HotkeySettingsTable) {
  struct Row {
    const char* name;
    const wchar_t* hotkeyChar;  // null: not set
    std::int32_t hotkeyType;
    std::int32_t modifiers;
    std::uint8_t key;
    Calls calls;
  };
  // Each row follows the defaults (Alt+S registered, the rocker running).
  const Row rows[] = {
      {"only the low byte of the first character counts", L"\u0153xyz", 2, 2, 0x53,
       {"unregister", "register 2 0x53", "stop", "unregister", "start 1", "register 2 0x53"}},
      {"an empty character keeps the hotkey", L"", 6, 1, 'S', {"stop", "unregister", "start 1", "register 1 0x53"}},
      {"type 0 removes it", L"K", 0, 0, 0, {"unregister", "stop", "start 1"}},
      {"a lower-case letter is its capital's key", L"t", 6, 6, 'T',
       {"unregister", "register 6 0x54", "stop", "unregister", "start 1", "register 6 0x54"}},
      {"only ASCII letters change case", L"\u00e9", 6, 6, 0xE9,
       {"unregister", "register 6 0xE9", "stop", "unregister", "start 1", "register 6 0xE9"}},
      {"16 has no modifier bit", L"S", 16, 0, 0, {"unregister", "stop", "start 1"}},
      {"256 has no modifier bit", L"S", 256, 0, 0, {"unregister", "stop", "start 1"}},
      {"the sign bit alone has no modifier bit", L"S", INT32_MIN, 0, 0, {"unregister", "stop", "start 1"}},
  };
  for (const Row& row : rows) {
    Desktop desktop;
    auto manager = HotkeyManagerTestAccess::Make(std::make_unique<FakePorts>(desktop));
    Settings settings;
    manager->Config(settings);
    desktop.calls.clear();
    settings.SetString(L"Hotkey", L"HotkeyChar", row.hotkeyChar);
    settings.SetLong(L"Hotkey", L"HotkeyType", row.hotkeyType);
    manager->Config(settings);
    EXPECT_EQ(manager->GetHotkeyModifiers(), row.modifiers) << row.name;
    EXPECT_EQ(manager->GetHotkeyKey(), row.key) << row.name;
    EXPECT_EQ(desktop.calls, row.calls) << row.name;
  }
}

// Values other than 0 and 2 fall back to 250. The fake sees each new distance because Config
// stores it before Enable restarts the hook.
TEST_F(HotkeyManagerTest, SensitivityGivesTheDistance) {
  const std::pair<std::int32_t, std::int32_t> rows[] = {{0, 500}, {1, 250}, {2, 125}, {7, 250}, {-1, 250}};
  for (const auto& [sensitivity, distance] : rows) {
    settings_.SetLong(L"Hotkey", L"GestureSensitive", sensitivity);
    manager_->Config(settings_);
    EXPECT_EQ(manager_->GetGestureDistance(), distance) << "GestureSensitive " << sensitivity;
    EXPECT_EQ(desktop_.gestureDistance, distance) << "GestureSensitive " << sensitivity;
  }
}

// The check finds no excluded program and no running hook, which would normally start one; type 0
// makes it return before the start and before the resume event.
TEST_F(HotkeyManagerTest, GestureTypeZeroStartsNoThreadNotEvenAfterTheProcessCheck) {
  settings_.SetLong(L"Hotkey", L"GestureType", 0);
  settings_.SetBool(L"Hotkey", L"ProcessDetect", true);
  manager_->Config(settings_);
  manager_->CheckProcesses();
  EXPECT_EQ(TakeCalls(), (Calls{"register 1 0x53"}));
  EXPECT_TRUE(codes_.empty());
}

TEST_F(HotkeyManagerTest, EnableSwitchesHotkeyHookAndTouchTogether) {
  manager_->Config(settings_);
  TakeCalls();
  EXPECT_TRUE(desktop_.touchRunning);
  manager_->Enable(false);
  EXPECT_EQ(TakeCalls(), (Calls{"stop", "unregister"}));
  EXPECT_FALSE(manager_->IsEnabled());
  EXPECT_FALSE(desktop_.touchRunning);
  // A second switch off records nothing, since the hook no longer runs and the manager is no
  // longer enabled.
  manager_->Enable(false);
  EXPECT_TRUE(TakeCalls().empty());
  manager_->Enable(true);
  EXPECT_EQ(TakeCalls(), (Calls{"start 1", "register 1 0x53"}));
  EXPECT_TRUE(desktop_.touchRunning);
}

TEST_F(HotkeyManagerTest, TheTouchServiceRunsWithoutGestureTypeOrLauncherAndStopsAtCleanup) {
  desktop_.launcher = false;
  settings_.SetLong(L"Hotkey", L"GestureType", 0);
  manager_->Config(settings_);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_TRUE(desktop_.touchRunning);
  // Cleanup deletes INSTANCE, so ownership moves there by release; the fixture's pointer is left
  // null and does not delete the manager again.
  HotkeyManager::INSTANCE = manager_.release();
  ASSERT_TRUE(HotkeyManager::Cleanup());
  EXPECT_EQ(HotkeyManager::INSTANCE, nullptr);
  EXPECT_FALSE(desktop_.touchRunning);
  EXPECT_EQ(desktop_.touchStops, 1);
}

// Saving the preferences configures the manager again; the touch service
// then runs on, started once, and only a switch off and on starts it anew.
TEST_F(HotkeyManagerTest, ConfiguringAgainLeavesTheRunningTouchServiceAlone) {
  manager_->Config(settings_);
  manager_->Config(settings_);
  settings_.SetLong(L"Hotkey", L"GestureType", 0);
  manager_->Config(settings_);
  EXPECT_TRUE(desktop_.touchRunning);
  EXPECT_EQ(desktop_.touchStarts, 1);
  EXPECT_EQ(desktop_.touchStops, 0);
  // Only after this stop does Enable find the touch service not running and start it a second
  // time.
  manager_->Enable(false);
  manager_->Enable(true);
  EXPECT_EQ(desktop_.touchStarts, 2);
  EXPECT_EQ(desktop_.touchStops, 1);
}

// Config still stores the hotkey, but with the manager disabled neither ApplyHotkey nor Enable
// registers it.
TEST_F(HotkeyManagerTest, DisabledInTheSettingsRegistersNothing) {
  settings_.SetBool(L"Hotkey", L"Enable", false);
  manager_->Config(settings_);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_FALSE(manager_->IsEnabled());
}

// The launcher window owns the hotkey, so without one nothing is registered, while the hook does
// not depend on it.
TEST_F(HotkeyManagerTest, WithoutALauncherOnlyTheHookRuns) {
  desktop_.launcher = false;
  manager_->Config(settings_);
  EXPECT_EQ(TakeCalls(), (Calls{"start 1"}));
}

TEST_F(HotkeyManagerTest, AnExcludedProgramPausesTheHookAndItsEndResumesIt) {
  settings_.SetBool(L"Hotkey", L"ProcessDetect", true);
  settings_.SetBool(L"Hotkey", L"ForegroundProcessOnly", false);
  manager_->Config(settings_);
  EXPECT_FALSE(desktop_.askedForeground);
  EXPECT_EQ(TakeCalls(), (Calls{"start 1", "register 1 0x53"}));

  desktop_.excludedRuns = true;
  manager_->CheckProcesses();
  // The repeated check finds the hook already stopped and does nothing: the events mark changes,
  // not every check.
  manager_->CheckProcesses();
  EXPECT_EQ(TakeCalls(), (Calls{"stop"})) << "the hotkey stays";
  EXPECT_TRUE(desktop_.touchRunning) << "the touch service stays";
  EXPECT_EQ(codes_, (std::vector<std::int32_t>{3}));

  desktop_.excludedRuns = false;
  manager_->CheckProcesses();
  // Likewise a hook that runs again is neither restarted nor announced twice.
  manager_->CheckProcesses();
  EXPECT_EQ(TakeCalls(), (Calls{"start 1"}));
  EXPECT_EQ(codes_, (std::vector<std::int32_t>{3, 2}));

  // Disabled, the check leaves everything alone.
  manager_->Enable(false);
  TakeCalls();
  manager_->CheckProcesses();
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(codes_.size(), 2u);
}

// Enable ignores the failed start, and each later check tries again; the resume event (2) follows
// only a start that succeeds.
TEST_F(HotkeyManagerTest, AHookThatCannotStartSendsNoResume) {
  settings_.SetBool(L"Hotkey", L"ProcessDetect", true);
  desktop_.hookStarts = false;
  manager_->Config(settings_);
  EXPECT_TRUE(desktop_.askedForeground);
  manager_->CheckProcesses();
  EXPECT_TRUE(codes_.empty());
}

TEST_F(HotkeyManagerTest, SwitchingProcessDetectionOffStopsTheChecks) {
  settings_.SetBool(L"Hotkey", L"ProcessDetect", true);
  desktop_.excludedRuns = true;
  // Enable starts the hook first and the check within the same Config stops it again, so the pause
  // event (3) is sent before Config returns.
  manager_->Config(settings_);
  EXPECT_EQ(codes_, (std::vector<std::int32_t>{3}));
  settings_.SetBool(L"Hotkey", L"ProcessDetect", false);
  manager_->Config(settings_);
  EXPECT_TRUE(desktop_.hookRunning) << "Config restarts the hook";
  // The excluded program still counts as running here, but Config has dropped the timer, and
  // without it the check returns before asking.
  manager_->CheckProcesses();
  EXPECT_TRUE(desktop_.hookRunning);
}

}  // namespace
}  // namespace Helvar
