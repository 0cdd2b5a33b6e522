// The launcher's state machine among recording neighbours, on a hand-driven
// animation clock: the settings table, the order of the show and the hide,
// the requests that arrive while an animation runs, the queued show request
// and the close table; and a window manager that maps the window late.
#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>

#include "StdoutCapture.h"
#include "core/sound/tests/MemoryConfig.h"
#include "helvar/CoreSettings.h"
#include "helvar/EventManager.h"
#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "platform/process/tests/RunProgram.h"
#include "platform/window/tests/XSession.h"
#include "shell/desktop/tests/LauncherFixture.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar::UI::test {
namespace {

using LauncherStateTest = LauncherFixture;

TEST_F(LauncherStateTest, SettingsTable) {
  struct Row {
    bool launchMode;
    std::int32_t displayMode, density, launchType;
    int targetMode;
    std::uint8_t alpha;
    Point launchPoint;  // on the 1280 x 1024 screen, the pointer at (100, 200)
  };
  const Row rows[] = {
      {false, 1, 150, 0, 1, 150, {100, 200}},
      {true, 1, 300, 1, 3, 44, {0, 512}},
      {true, 0, 150, 2, 2, 150, {640, 512}},
      {false, 0, 255, 3, 1, 255, {1279, 512}},
  };
  ASSERT_EQ(hlv::testing::RunProgram({"xdotool", "mousemove", "100", "200"}), 0);
  for (const Row& row : rows) {
    const std::string name = "LaunchMode " + std::to_string(row.launchMode) + " DisplayMode " +
                             std::to_string(row.displayMode) + " LaunchType " + std::to_string(row.launchType);
    Helvar::test::MemoryConfig config;
    CoreSettings::Appearance::LaunchMode.Write(config, row.launchMode);
    CoreSettings::Graphic::DisplayMode.Write(config, row.displayMode);
    CoreSettings::Appearance::BackgroundDensity.Write(config, row.density);
    CoreSettings::Appearance::LaunchType.Write(config, row.launchType);
    Log::INSTANCE.SetLogLevel(LOG::DEBUG);
    StdoutCapture capture;
    launcher().Config(config);
    const std::string log = capture.Text();
    Log::INSTANCE.SetLogLevel(LOG::WARNING);

    // The 2D launcher has no engine to keep, so every call switches again;
    // the 3D modes are refused for want of the engine and mode 1 stays.
    EXPECT_NE(log.find("Current mode = 1"), std::string::npos) << name << "\n" << log;
    EXPECT_NE(log.find("Target mode = " + std::to_string(row.targetMode)), std::string::npos) << name << "\n" << log;
    EXPECT_EQ(launcher().GetMode(), Launcher::LAYERED_2D) << name;
    EXPECT_EQ(launcher().GetBackground().alpha, row.alpha) << name;

    ShowFully();
    EXPECT_EQ(scene.launchPoint, row.launchPoint) << name;
    EXPECT_EQ(scene.displaySpace, (Rect{0, 0, 1280, 1024})) << name;
    launcher().ShowLauncher(false);
    RunAnimation();
    EXPECT_FALSE(launcher().IsShown()) << name;
  }
}

TEST_F(LauncherStateTest, ShowAndHideTellTheirNeighboursInOrder) {
  launcher().ShowLauncher(true);
  EXPECT_EQ(launcher().GetState(), Launcher::SHOWING);
  EXPECT_EQ(calls, (CallLog{"theme show", "sound 0x201", "state 0"}));
  RunAnimation();
  EXPECT_TRUE(launcher().IsShown());

  calls.clear();
  launcher().ShowLauncher(false);
  EXPECT_EQ(launcher().GetState(), Launcher::HIDING);
  EXPECT_EQ(calls, (CallLog{"state 1", "theme save", "theme hide", "sound 0x301"}));
  EXPECT_TRUE(launcher().IsShown()) << "the window stays up while it fades";
  RunAnimation();
  EXPECT_FALSE(launcher().IsShown());
  EXPECT_EQ(calls.size(), 4u) << "nothing more once hidden";
}

// The input side's stacking questions in the call log, with whether the
// launcher was up when asked.
class StackingInput final : public LauncherInput {
 public:
  StackingInput(CallLog& log, bool lost) : log_(log), lost_(lost) {}
  bool StackingLost() override {
    log_.push_back(Launcher::GetInstance()->IsShown() ? "stacking asked, shown" : "stacking asked, hidden");
    return lost_;
  }
  void RepairStacking() override { log_.push_back("stacking repaired"); }
  void ShowWidgets(const Rect&, bool) override {}
  void HideWidgets() override {}

 private:
  CallLog& log_;
  bool lost_;
};

TEST_F(LauncherStateTest, TheStackingIsAskedBeforeTheMapAndRepairedFirstInTheShow) {
  for (const bool lost : {true, false}) {
    StackingInput input(calls, lost);
    Launcher::SetInput(&input);
    calls.clear();
    launcher().ShowLauncher(true);
    CallLog expected{"stacking asked, hidden", "stacking repaired", "theme show", "sound 0x201", "state 0"};
    if (!lost) expected.erase(expected.begin() + 1);
    EXPECT_EQ(calls, expected) << "stacking lost: " << lost;
    RunAnimation();
    launcher().ShowLauncher(false);
    RunAnimation();
    Launcher::SetInput(nullptr);
  }
}

TEST_F(LauncherStateTest, RequestsDuringAnAnimationAreIgnored) {
  PressHotkey();
  ASSERT_EQ(launcher().GetState(), Launcher::SHOWING);
  Advance(100);
  PressHotkey();
  launcher().ShowLauncher(false);
  EXPECT_TRUE(launcher().IsShown());
  EXPECT_EQ(launcher().GetState(), Launcher::SHOWING) << "a second press within the show changes nothing";
  RunAnimation();

  PressHotkey();
  ASSERT_EQ(launcher().GetState(), Launcher::HIDING);
  Advance(100);
  PressHotkey();
  launcher().ShowLauncher(true);
  EXPECT_EQ(launcher().GetState(), Launcher::HIDING);
  RunAnimation();
  EXPECT_FALSE(launcher().IsShown());

  g_modal_reference = &launcher();
  PressHotkey();
  EXPECT_FALSE(launcher().IsShown()) << "a modal window keeps the launcher down";
}

// Hands the queued request to the launcher, as the gesture handler does.
class RequestHandler final : public UncountedEventHandler {
 public:
  HLVRESULT HandleEvent(Event& event) override { return Launcher::OnLauncherShowEvent(event); }
};

TEST_F(LauncherStateTest, TheQueuedRequestOnlyShows) {
  RequestHandler handler;
  ASSERT_TRUE(Launcher::QueueLauncherShow(&handler));
  EXPECT_FALSE(launcher().IsShown()) << "queued, not delivered yet";
  Pump();
  EXPECT_TRUE(launcher().IsShown());
  RunAnimation();

  ASSERT_TRUE(Launcher::QueueLauncherShow(&handler));
  Pump();
  EXPECT_TRUE(launcher().IsShown());
  EXPECT_EQ(launcher().GetState(), Launcher::IDLE) << "a shown launcher stays shown";

  Event other(EVENT::GESTURE, 40);
  EXPECT_EQ(Launcher::OnLauncherShowEvent(other), 1);
}

TEST_F(LauncherStateTest, CloseTable) {
  struct Row {
    bool canVeto, modal;
    int answer;
    bool shown;
    bool vetoed;
    int asked, shutdowns;
  };
  const Row rows[] = {
      {false, false, wxID_YES, false, false, 0, 0},  // cannot be vetoed: nothing happens
      {true, true, wxID_YES, false, true, 0, 0},     // a modal window is up
      {true, false, wxID_NO, false, true, 1, 0},
      {true, false, wxID_NO, true, true, 1, 0},
      {true, false, wxID_YES, false, false, 1, 1},   // hidden: at once
      {true, false, wxID_YES, true, false, 1, 1},    // shown: after the hide animation
  };
  for (const Row& row : rows) {
    const std::string name = "veto " + std::to_string(row.canVeto) + " modal " + std::to_string(row.modal) +
                             " answer " + std::to_string(row.answer) + " shown " + std::to_string(row.shown);
    if (row.shown) ShowFully();
    asked = shutdowns = 0;
    answer = row.answer;
    calls.clear();
    g_modal_reference = row.modal ? &launcher() : nullptr;
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, launcher().GetId());
    close.SetEventObject(&launcher());
    close.SetCanVeto(row.canVeto);
    launcher().GetEventHandler()->ProcessEvent(close);
    g_modal_reference = nullptr;
    EXPECT_EQ(close.GetVeto(), row.vetoed) << name;
    EXPECT_EQ(asked, row.asked) << name;
    if (row.shown && row.shutdowns) {
      EXPECT_EQ(shutdowns, 0) << name << ": not before the hide has ended";
      EXPECT_EQ(launcher().GetState(), Launcher::HIDING) << name;
      RunAnimation();
    }
    EXPECT_EQ(shutdowns, row.shutdowns) << name;
    EXPECT_EQ(calls.empty() ? "" : calls.front(), row.asked ? "sound 0x243" : "") << name;
    EXPECT_FALSE(launcher().IsBeingDeleted()) << name << ": the toolkit never destroys the launcher";
    if (launcher().IsShown()) {
      launcher().ShowLauncher(false);
      RunAnimation();
    }
  }
}

TEST_F(LauncherStateTest, CloseDuringTheShowAnimationStaysOpen) {
  launcher().ShowLauncher(true);
  answer = wxID_YES;
  wxCloseEvent close(wxEVT_CLOSE_WINDOW, launcher().GetId());
  close.SetEventObject(&launcher());
  close.SetCanVeto(true);
  launcher().GetEventHandler()->ProcessEvent(close);
  EXPECT_TRUE(close.GetVeto()) << "no hide can start, so nothing shuts down";
  RunAnimation();
  EXPECT_EQ(shutdowns, 0);
  EXPECT_TRUE(launcher().IsShown());
}

// A window manager that is slow to handle the map request of a show maps
// the window after its hide (and then withdraws it); the toolkit calls that
// late map a show. Here another client maps the hidden window: it must not
// bring the launcher back, and the next show works.
TEST_F(LauncherStateTest, ALateMapAfterTheHideChangesNothing) {
  ShowFully();
  launcher().ShowLauncher(false);
  RunAnimation();
  ASSERT_FALSE(launcher().IsShown());

  ASSERT_EQ(hlv::testing::RunProgram({"xdotool", "windowmap", "--sync", XId(launcher())}), 0);
  Pump();
  EXPECT_FALSE(launcher().IsShown());
  EXPECT_EQ(launcher().GetState(), Launcher::IDLE);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "theme show"), 1) << "no second show sequence";
  EXPECT_TRUE(hlv::platform::testing::PollUntil(
      [&] { return hlv::platform::testing::ProgramOutput({"xwininfo", "-id", XId(launcher())}).find("IsUnMapped") !=
                   std::string::npos; },
      [] { Pump(); }, 10))
      << "the window is taken down again";

  ShowFully();
  EXPECT_TRUE(launcher().IsShown()) << "the next show works";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "theme show"), 2);
}

}  // namespace
}  // namespace Helvar::UI::test
