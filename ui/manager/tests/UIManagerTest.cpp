// The UI manager over a recording shell inside the real toolkit: settings,
// theme loading and switching, message boxes and the timers' clean-up.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/timer.h>

#include "RecordingShell.h"
#include "core/sound/tests/MemoryConfig.h"
#include "helvar/Event.h"
#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/ui/BoxBase.h"
#include "helvar/ui/UIManager.h"
#include "helvar/ui/Window.h"
#include "platform/window/tests/DialogAnswer.h"
#include "ui/window/WindowImpl.h"

namespace Helvar {
namespace UI {
namespace {

// The other fields stay zero, so ids differ by their first field alone and a nonzero argument
// gives an id that is not null.
UID MakeUid(std::uint32_t first) {
  UID id{};
  id.Data1 = first;
  return id;
}

// Each case gets a fresh shell and a newly initialised manager, so recorded calls don't carry over
// between cases.
class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Ready case looks for a warning in the captured output, which a level of ERROR would hold
    // back.
    Log::INSTANCE.SetLogLevel(LOG::VERBOSE);
    // The shell has to be registered first, because Initial already calls it: the call list starts
    // with CreateOverlay.
    UIManager::SetShellSteps(&shell_);
    ASSERT_TRUE(UIManager::Initial());
    manager_ = UIManager::GetInstance();
  }
  void TearDown() override {
    // Clean-up runs while the shell is still registered. The pointer is cleared afterwards because
    // shell_ ends with the fixture.
    UIManager::Cleanup();
    UIManager::SetShellSteps(nullptr);
    Log::INSTANCE.SetLogLevel(LOG::ERROR);
  }
  bool Called(const std::string& call) const {
    for (const auto& c : shell_.calls)
      if (c == call) return true;
    return false;
  }

  RecordingShell shell_;
  UIManager* manager_ = nullptr;
};

TEST_F(UIManagerTest, ConfigSetsLongPressTooltipsAndTheBubbleCorner) {
  // Settings 1, 2 and 3 give 250, 500 and 1000 ms, while 0 and 4 both give the largest 32-bit
  // value. The corner is passed on unchanged, even -1.
  const struct {
    std::int32_t pressSetting;
    std::uint32_t pressMs;
    bool toolTips;
    std::int32_t corner;
  } rows[] = {{0, 0xFFFFFFFFu, true, 0},   {1, 250, false, 8},   {2, 500, true, 9},
              {3, 1000, false, -1},         {4, 0xFFFFFFFFu, true, 8}};
  for (const auto& row : rows) {
    test::MemoryConfig config;
    config.SetLong(L"General", L"PressTimeout", row.pressSetting);
    config.SetBool(L"General", L"ToolTips", row.toolTips);
    config.SetLong(L"Appearance", L"NotificationPosition", row.corner);
    shell_.calls.clear();
    manager_->Config(config);
    EXPECT_EQ(WindowImpl::GetPressTimeout(), row.pressMs) << "PressTimeout " << row.pressSetting;
    // Starts as the opposite of the expected value, so a property that was not read fails the
    // check.
    gboolean enabled = !row.toolTips;
    g_object_get(gtk_settings_get_default(), "gtk-enable-tooltips", &enabled, nullptr);
    EXPECT_EQ(static_cast<bool>(enabled), row.toolTips) << "PressTimeout " << row.pressSetting;
    EXPECT_EQ(shell_.calls, (std::vector<std::string>{"ConfigLauncher",
                                                      "SetNotificationPosition " + std::to_string(row.corner)}));
  }
  // Without a launcher its configuration step is left out, but the notification position is still
  // set. The empty configuration also shows the defaults: press setting 2, so 500 ms, and corner
  // 8.
  shell_.launcherExists = false;
  shell_.calls.clear();
  test::MemoryConfig defaults;
  manager_->Config(defaults);
  EXPECT_EQ(WindowImpl::GetPressTimeout(), 500u) << "PressTimeout defaults to 2";
  EXPECT_EQ(shell_.calls, std::vector<std::string>{"SetNotificationPosition 8"});
}

TEST_F(UIManagerTest, ReadyFallsBackToTheFirstThemeOnce) {
  const UID known = MakeUid(0x11), unknown = MakeUid(0x22);
  // The tried column holds the exact order of loads. An unknown id is followed by the null id,
  // whereas a null id is tried once and brings no warning, since there was no specified theme to
  // give up.
  const struct {
    const char* name;
    UID configured;
    bool firstLoads;
    std::vector<UID> tried;
    bool warned, failed;
  } rows[] = {
      {"registered", known, true, {known}, false, false},
      {"unregistered", unknown, true, {unknown, HLV_ID_NULL}, true, false},
      {"unregistered, no theme loads", unknown, false, {unknown, HLV_ID_NULL}, true, true},
      {"none configured, none loads", HLV_ID_NULL, false, {HLV_ID_NULL}, false, true},
  };
  for (const auto& row : rows) {
    shell_.registeredTheme = known;
    shell_.firstThemeLoads = row.firstLoads;
    shell_.loadedThemes.clear();
    ::testing::internal::CaptureStdout();
    manager_->Ready(row.configured);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(shell_.loadedThemes.size(), row.tried.size()) << row.name;
    // Bounded by both lists, so a wrong number of loads is reported above without reading past the
    // shorter one.
    for (std::size_t i = 0; i < row.tried.size() && i < shell_.loadedThemes.size(); ++i)
      EXPECT_TRUE(shell_.loadedThemes[i] == row.tried[i]) << row.name << ", load " << i;
    EXPECT_EQ(out.find("[W] <Helvar> : Cannot load specified theme, try to load default theme.") != std::string::npos,
              row.warned)
        << row.name;
    EXPECT_EQ(out.find("[E] <Helvar> : Failed to load theme.") != std::string::npos, row.failed) << row.name;
  }
}

TEST_F(UIManagerTest, ThemeSwitchWaitsForTheLauncherToHide) {
  const UID chosen = MakeUid(0x33);
  shell_.registeredTheme = chosen;
  shell_.chooserSelection = chosen;

  // The chooser opens here but isn't confirmed; in the next step it doesn't open at all. Both must
  // leave the theme list empty.
  shell_.chooserAnswer = wxID_NO;
  EXPECT_EQ(manager_->ShowThemeBox(), E_FAIL) << "cancelled";
  shell_.chooserOpens = false;
  EXPECT_EQ(manager_->ShowThemeBox(), E_FAIL) << "no chooser";
  shell_.chooserOpens = true;
  shell_.chooserAnswer = wxID_YES;
  EXPECT_TRUE(shell_.loadedThemes.empty());

  // From here a confirmed choice is only remembered, and the load happens in OnLauncherHidden.
  shell_.launcherShown = true;
  EXPECT_EQ(manager_->ShowThemeBox(), E_PENDING);
  EXPECT_TRUE(Called("HideLauncher"));
  EXPECT_EQ(manager_->ShowThemeBox(), E_FAIL) << "a switch is already pending";
  EXPECT_TRUE(shell_.loadedThemes.empty()) << "nothing switches while the launcher is up";
  manager_->OnLauncherHidden();
  ASSERT_EQ(shell_.loadedThemes.size(), 1u);
  EXPECT_TRUE(shell_.loadedThemes[0] == chosen);
  // The first notification cleared the pending flag, so a repeated one loads nothing.
  manager_->OnLauncherHidden();
  EXPECT_EQ(shell_.loadedThemes.size(), 1u) << "switched once";

  // While the launcher animates the manager does not ask it to hide again.
  shell_.calls.clear();
  shell_.launcherAnimating = true;
  EXPECT_EQ(manager_->ShowThemeBox(), E_PENDING);
  EXPECT_FALSE(Called("HideLauncher"));
  // Carries out this second waiting switch, so the manager has nothing pending before the direct
  // switch below.
  manager_->OnLauncherHidden();

  shell_.launcherShown = false;
  shell_.launcherAnimating = false;
  EXPECT_EQ(manager_->ShowThemeBox(), S_OK) << "a hidden launcher switches at once";
  shell_.launcherExists = false;
  EXPECT_EQ(manager_->ShowThemeBox(), E_FAIL) << "no launcher";
}

// An event handler that counts its references.
class CountedHandler final : public IEventHandler {
 public:
  HLVRESULT QueryInterface(const UID&, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++references; }
  std::uint32_t Release() override { return --references; }
  HLVRESULT HandleEvent(Event&) override { return S_OK; }
  // Starts at one for the test's own reference. The handlers live on the stack, so Release only
  // counts and never deletes.
  std::uint32_t references = 1;
};

TEST_F(UIManagerTest, ShutdownStopsEveryTimerAndReleasesItsHandlers) {
  CountedHandler a, b;
  // A zero interval is refused and takes no reference. The repeated 500 ms registration below
  // succeeds without a second one, which leaves a at 2: the test's own and the timer's.
  EXPECT_FALSE(manager_->SetIntervalTimer(0, &a));
  EXPECT_TRUE(manager_->SetIntervalTimer(500, &a));
  EXPECT_TRUE(manager_->SetIntervalTimer(500, &a));
  EXPECT_TRUE(manager_->SetIntervalTimer(1000, &b));
  EXPECT_EQ(a.references, 2u) << "listed once";
  struct Listener final : TimerListener {
    void OnTimer(int) override {}
  } listener;
  EXPECT_TRUE(manager_->AddListener(&listener));
  EXPECT_TRUE(manager_->IsRunning());
  // The manager itself serves as the animation timer, so IsRunning reflects the listener added
  // above.
  EXPECT_EQ(UIManager::GetAnimatorTimer(), manager_);

  manager_->Shutdown();
  EXPECT_FALSE(manager_->IsRunning());
  // Removal reports false because Shutdown has already emptied the list; the same holds for the
  // interval timer below.
  EXPECT_FALSE(manager_->RemoveListener(&listener)) << "the listener list is empty";
  EXPECT_EQ(a.references, 1u);
  EXPECT_EQ(b.references, 1u);
  EXPECT_FALSE(manager_->KillIntervalTimer(500, &a)) << "no timer left";
  EXPECT_EQ(shell_.calls.back(), "DestroyOverlay");
}

TEST_F(UIManagerTest, MessageBoxesComeFromTheThemeAndQuestionsFallBackToTheToolkit) {
  // Without a theme box only a yes/no question is asked, by the toolkit.
  EXPECT_EQ(manager_->ShowMessageBox(nullptr, L"text", L"Alert", wxOK), E_FAIL);
  wxWindow* duringDialog = nullptr;
  // The modal reference is null again once ShowMessageBox returns, so it has to be sampled from
  // inside the dialog's event loop. Every 20 ms the probe looks and keeps only a non-null value,
  // so a late tick cannot wipe out what it saw.
  struct Probe : wxTimer {
    wxWindow** seen;
    void Notify() override {
      if (g_modal_reference) *seen = g_modal_reference;
    }
  } probe;
  probe.seen = &duringDialog;
  probe.Start(20);
  {
    hlv::platform::testing::DialogAnswer answer("Alert", "Return");
    // With wxYES_DEFAULT the Yes button is the default one, so the Return answer is expected to
    // give wxID_YES.
    EXPECT_EQ(manager_->ShowMessageBox(nullptr, L"Go on?", L"Alert", wxYES_NO | wxYES_DEFAULT), wxID_YES);
  }
  probe.Stop();
  EXPECT_NE(duringDialog, nullptr) << "the dialog names itself the modal window while it runs";
  EXPECT_EQ(g_modal_reference, nullptr);
}

// The theme's box: a question runs modally and is answered by its button,
// anything else is only shown.
Window* g_box = nullptr;
// Publishes the box in g_box, where the timer and the checks can reach it. The extra reference
// keeps the pointer usable after ShowMessageBox has returned.
Window* MakeBox() {
  g_box = Window::CreateInstance(nullptr, Point{10, 10}, Size{120, 80}, L"Box", &HLV_MODULE);
  g_box->AddRef();  // the test's own, past the manager's release
  return g_box;
}

TEST_F(UIManagerTest, AThemeBoxRunsModallyOnlyForQuestions) {
  shell_.makeBox = &MakeBox;
  // Fires inside the modal loop, after MakeBox has set g_box. The value given to EndModal comes
  // back as the result of ShowMessageBox.
  struct Answer : wxTimer {
    void Notify() override { g_box->EndModal(wxID_NO); }
  } answer;
  answer.StartOnce(50);
  EXPECT_EQ(manager_->ShowMessageBox(nullptr, L"Go on?", L"Question", wxYES_NO), wxID_NO);
  // The next message makes a new box and overwrites g_box, so the first is destroyed while it can
  // still be reached.
  g_box->Destroy();
  // A plain note returns S_OK at once instead of a button id, as nobody is waited for.
  EXPECT_EQ(manager_->ShowMessageBox(nullptr, L"Done.", L"Note", wxOK), S_OK);
  EXPECT_TRUE(g_box->IsShown()) << "shown without a modal loop";
  EXPECT_FALSE(g_box->IsModal());
  g_box->Destroy();
  // The style reaches the theme unchanged: wxYES_NO is 2 + 8 = 10 and wxOK is 4. CreateOverlay
  // comes from the fixture's Initial.
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"CreateOverlay", "CreateMessageBox 10", "CreateMessageBox 4"}));
}

// A greeting as the theme makes it: the box lives on as its window's
// handler; whether it was freed.
bool g_greetingFreed = false;
// The destructor sets the flag, which lets the test see the box go although it holds no pointer to
// it.
class GreetingBox final : public BoxBase {
 public:
  GreetingBox() : BoxBase(nullptr, 10, 10, 10, Size{60, 30}, 2000) {}
  ~GreetingBox() override { g_greetingFreed = true; }
};
// The window gets a reference for the caller before the box's own first reference is released.
// From then on the box lives only through its window, so letting go of the window must free it.
Window* MakeGreeting() {
  auto* box = new GreetingBox;
  Window* window = box->GetWindow();
  window->AddRef();
  box->Release();
  return window;
}

TEST_F(UIManagerTest, SplashShowsTheOverlayAndTheThemesGreeting) {
  shell_.makeBox = &MakeGreeting;
  g_greetingFreed = false;
  // Drops the CreateOverlay recorded during set-up, so the list below holds the splash's calls
  // alone.
  shell_.calls.clear();
  EXPECT_TRUE(manager_->ShowSplash());
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"ShowOverlay 1", "CreateMessageBox 32768"}));
  shell_.calls.clear();
  // Warning and informing show overlay kinds 2 and 3 and ask for no message box, unlike the
  // splash.
  EXPECT_TRUE(manager_->ShowWarning());
  EXPECT_TRUE(manager_->ShowInforming());
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"ShowOverlay 2", "ShowOverlay 3"}));

  // The program ends while the greeting is up: no idle time follows.
  manager_->Shutdown();
  // The greeting must be freed by these two calls themselves, since no event loop runs afterwards
  // to do delayed deletion. TearDown calls Cleanup once more, so a second call has to be harmless.
  UIManager::Cleanup();
  EXPECT_TRUE(g_greetingFreed);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
