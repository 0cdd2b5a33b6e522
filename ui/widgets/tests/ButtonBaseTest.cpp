// The button's state machine driven through a real view tree: states,
// redraws (host invalidations), commands, sounds and tooltips.
#include "WidgetTestSupport.h"
#include "helvar/UnknownImpl.h"
#include "helvar/ui/ButtonBase.h"
#include "helvar/ui/CommandEvent.h"

namespace Helvar {
namespace UI {
namespace {

// Sends mouse events, selection and freezing to a minimal button and checks its state, the redraws
// asked of the host, the commands and the sounds. Make hangs the button below the fixture's root,
// where ButtonTest has bound one command handler, so a press goes from the root down to the button
// and the command comes back up to that handler. Run turns a string of step letters into such
// events and returns the resulting states, which lets one parameterised test cover a whole table.
// A test that needs its own reaction to a command sets onCommand.
class TestButton final : public UnknownImpl, public ButtonBase {
 public:
  // In `parent` at (10, 10, 20, 20) with view id 42; one reference.
  static TestButton* Make(View* parent, bool allowSelect) {
    auto* button = new TestButton(allowSelect);
    EXPECT_TRUE(button->Create(Rect{10, 10, 20, 20}, L"button", 42, &HLV_MODULE));
    parent->AddView(button->GetView(), 0);
    return button;
  }
  // Both bases take part in the object's identity: ButtonBase answers interface queries, while the
  // reference count is the one kept by UnknownImpl.
  HLVRESULT QueryInterface(const UID& iid, void** out) override { return ButtonBase::QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  // Nothing is painted; the alpha values are kept as ints so that a test can compare them with
  // plain arithmetic.
  void OnDraw(Canvas&, const Rect&, std::uint8_t alpha) override { drawnAlpha.push_back(alpha); }
  // The answer decides whether Select(true) succeeds: with false it returns E_FAIL and the state
  // stays as it was.
  bool OnSelect(bool) override { return allowSelect_; }
  bool OnEdit(bool) override { return true; }

  std::vector<int> drawnAlpha;

 private:
  explicit TestButton(bool allowSelect) : allowSelect_(allowSelect) {}
  bool allowSelect_;
};

class ButtonTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // These checks run for every command of every test in this fixture, so a button made by other
    // means than Make, with another id, would fail here.
    commands = Handler::Make([this](Event& event) {
      auto& command = static_cast<CommandEvent&>(event);
      EXPECT_EQ(command.size, 56u);
      EXPECT_EQ(command.id, 42);
      EXPECT_EQ(command.code, 0);
      EXPECT_EQ(command.GetView(), button->GetView());
      EXPECT_EQ(command.source, button->GetView());
      // Redraws asked for while the parent handles the command are dropped.
      const std::size_t before = host->invalidated.size();
      // Flipping the flag and flipping it back leaves the button as it was found, and one of the
      // two calls is a thaw whether or not the button was frozen. A thaw outside a command does
      // redraw, as the last row of the table shows.
      const bool frozen = button->IsFreezing();
      button->Freeze(!frozen);
      button->Freeze(frozen);
      EXPECT_EQ(host->invalidated.size(), before);
      ++commandCount;
      // Has to come last: the callback may destroy the button and clear the pointer, and the
      // checks above still read it.
      if (onCommand) onCommand();
      return S_OK;
    });
    root->BindEvent(commands, EVENT::COMMAND);
  }
  void TearDown() override {
    // Unbinding needs the root, so the base fixture's tear-down runs after it. The Release gives
    // back the reference that Make returned.
    root->UnbindEvent(commands, EVENT::COMMAND);
    commands->Release();
    WidgetFixture::TearDown();
  }

  // D press, U release (both at the button's centre), E enter, L leave,
  // S Select(true), F Freeze(true), f Freeze(false). Returns the state after
  // each step, space separated.
  std::string Run(const std::string& steps) {
    std::string states;
    for (char step : steps) {
      View* view = button->GetView();
      switch (step) {
        case 'D':
        case 'U': {
          // Sent to the root in root coordinates: the button covers 10 to 30 both ways, so (20,
          // 20) hits its centre and the root has to find it.
          MouseEvent mouse(step == 'D' ? 513 : 514, root, Point{20, 20});
          root->ProcessEvent(mouse);
          break;
        }
        case 'E':
        case 'L': {
          // Enter and leave go straight to the button's view, so the point is in the view's own
          // coordinates.
          MouseEvent mouse(step == 'E' ? 672 : 675, view, Point{5, 5});
          view->ProcessEvent(mouse);
          break;
        }
        case 'S':
          button->Select(true);
          break;
        case 'F':
          button->Freeze(true);
          break;
        case 'f':
          button->Freeze(false);
          break;
        default:
          ADD_FAILURE() << "unknown step " << step;
      }
      // Must stand before GetState, which would otherwise be called through the null pointer left
      // by the handler.
      if (!button) break;  // a command handler destroyed it
      if (!states.empty()) states += ' ';
      states += std::to_string(button->GetState());
    }
    return states;
  }

  Handler* commands = nullptr;
  TestButton* button = nullptr;
  int commandCount = 0;
  std::function<void()> onCommand;
};

// One row of the table: the steps for Run, the states it must return, and the totals after the
// last step.
struct Sequence {
  const char* name;
  const char* steps;
  const char* states;
  std::size_t redraws;
  int commands;
  std::size_t sounds;
};

class ButtonSequenceTest : public ButtonTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(ButtonSequenceTest, StatesRedrawsCommandsAndSounds) {
  const Sequence& row = GetParam();
  button = TestButton::Make(root, true);
  // Drops the invalidations caused by creating and adding the view, so that only those of the
  // steps are counted.
  host->invalidated.clear();
  EXPECT_EQ(Run(row.steps), row.states);
  EXPECT_EQ(host->invalidated.size(), row.redraws);
  EXPECT_EQ(commandCount, row.commands);
  EXPECT_EQ(sounds.played.size(), row.sounds);
  for (SOUND::TYPE played : sounds.played) EXPECT_EQ(played, SOUND::ButtonClick);
  button->Destroy();
}

// The sound belongs to the press and the command to the release: "DLEU" clicks once but sends no
// command, because leaving cancels the press. A release redraws even when the state stays 1, hence
// 4 redraws for three state changes in that row. A selected button still clicks but stays in state
// 3 and sends nothing. A frozen one changes state and sends its command as usual, and its single
// redraw comes with the thaw.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonSequenceTest,
    ::testing::Values(Sequence{"click", "EDU", "1 2 1", 3, 1, 1},
                      Sequence{"click_without_hover", "DU", "2 1", 2, 1, 1},
                      Sequence{"press_leave_reenter_release", "DLEU", "2 0 1 1", 4, 0, 1},
                      Sequence{"release_without_press", "EU", "1 1", 2, 0, 0},
                      Sequence{"selected_click", "SDU", "3 3 3", 1, 0, 1},
                      Sequence{"selected_ignores_hover", "SEL", "3 3 3", 1, 0, 0},
                      Sequence{"frozen_click_then_thaw", "FEDUf", "0 1 2 1 1", 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, SelectAndEditAskTheSubclass) {
  button = TestButton::Make(root, false);
  // OnSelect answers false for this button, while OnEdit always agrees, so the two requests part
  // ways here.
  EXPECT_EQ(button->Select(true), E_FAIL);
  EXPECT_EQ(button->GetState(), ButtonBase::NORMAL);
  EXPECT_EQ(button->Select(false), S_OK);  // not selected: nothing to leave
  EXPECT_EQ(button->Edit(true), S_OK);
  EXPECT_EQ(button->GetState(), ButtonBase::EDITING);
  // Hovering is accepted but does not replace the editing state.
  EXPECT_EQ(button->Hover(true), S_OK);
  EXPECT_EQ(button->GetState(), ButtonBase::EDITING);
  EXPECT_EQ(button->Edit(false), S_OK);
  EXPECT_EQ(button->GetState(), ButtonBase::NORMAL);
  button->Destroy();
}

TEST_F(ButtonTest, WithoutViewEverythingFailsButTheStateIsKept) {
  struct Bare final : public UnknownImpl, public ButtonBase {
    HLVRESULT QueryInterface(const UID& iid, void** out) override { return ButtonBase::QueryInterface(iid, out); }
    std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
    std::uint32_t Release() override { return UnknownImpl::Release(); }
    void OnDraw(Canvas&, const Rect&, std::uint8_t) override {}
    bool OnSelect(bool) override { return true; }
    bool OnEdit(bool) override { return true; }
  };
  // Create is never called, so there is no view to receive events or redraws.
  auto* bare = new Bare;
  Event event(513, 56);
  EXPECT_EQ(bare->HandleEvent(event), E_FAIL);
  EXPECT_EQ(bare->Hover(true), E_FAIL);
  EXPECT_EQ(bare->Select(true), E_FAIL);
  // The failure is reported for the missing view only; the new state has been stored by then, as
  // the next check shows.
  EXPECT_EQ(bare->SetState(ButtonBase::PRESSED), E_FAIL);
  EXPECT_EQ(bare->GetState(), ButtonBase::PRESSED);
  void* out = nullptr;
  EXPECT_EQ(bare->QueryInterface(HLV_ID_IView, &out), E_NOINTERFACE);
  EXPECT_EQ(bare->Destroy(), 0);  // the last reference
}

TEST_F(ButtonTest, PaintDrawsWithTheViewAlphaTimesThePaintAlpha) {
  button = TestButton::Make(root, false);
  button->GetView()->SetAlpha(128);
  PaintEvent paint(button->GetView(), canvas, Rect{0, 0, 20, 20}, 200, false);
  button->GetView()->ProcessEvent(paint);
  // 128 * 200 / 255 is 25600 / 255, which integer division cuts to 100.
  EXPECT_EQ(button->drawnAlpha, std::vector<int>{128 * 200 / 255});
  void* view = nullptr;
  ASSERT_EQ(button->QueryInterface(HLV_ID_IView, &view), S_OK);
  EXPECT_EQ(view, button->GetView());
  // Gives back the reference added by QueryInterface; without it the view would outlive the
  // button.
  button->GetView()->Release();
  button->Destroy();
}

TEST_F(ButtonTest, TooltipShowsOnEnterAndLeavingClearsTheHosts) {
  button = TestButton::Make(root, false);
  button->SetToolTip(L"Open");
  Run("EL");
  button->SetToolTip(L"");  // removes it: entering shows nothing, leaving still clears
  Run("EL");
  // Two rounds give three calls, not four: the first enter and leave make two, the second round
  // adds only its leave.
  ASSERT_EQ(tooltips.shown.size(), 3u);
  EXPECT_EQ(tooltips.shown[0].second, L"Open");
  EXPECT_EQ(tooltips.shown[1].second, L"");
  EXPECT_EQ(tooltips.shown[2].second, L"");
  // The tooltip belongs to the host of the view tree, not to the button's view.
  for (const auto& shown : tooltips.shown) EXPECT_EQ(shown.first, host);
  button->Destroy();
}

TEST_F(ButtonTest, CommandHandlerThatDestroysTheButton) {
  button = TestButton::Make(root, false);
  // The button goes away while its own release event is still being handled, so nothing on the way
  // back may touch it. Clearing the pointer tells Run to stop.
  onCommand = [this] {
    button->Destroy();
    button = nullptr;
  };
  Run("EDU");
  EXPECT_EQ(commandCount, 1);
  EXPECT_EQ(root->GetViewCount(0), 0u);
  // The fixture's counters show the button and its view gone.
}

TEST_F(ButtonTest, ParentTearDownEndsAButtonWhoseCreatorLetGo) {
  View* parent = MakeView(Rect{0, 0, 50, 50});
  root->AddView(parent, 0);
  button = TestButton::Make(parent, false);
  // From here the view tree alone keeps the button alive, so destroying the parent must free the
  // button as well as its view. The pointer must not be used after that.
  button->Release();
  parent->Destroy();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
