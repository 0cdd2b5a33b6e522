// The action options panel on real widgets: its value table, the "..."
// chooser of each kind (answered through the prompts seam) and its enable
// rule, driven by xdotool at the controls' places on the screen.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "dialogs/item/tests/ItemTestSupport.h"
#include "dialogs/prompts/tests/ScriptedPrompts.h"
#include "helvar/dialogs/ActionOptionPanel.h"

namespace Helvar {
namespace {

using testing::ClickOn;
using testing::ClickUntil;
using testing::TurnUntil;

// A shown frame holding one panel; the frame owns it.
struct PanelHost {
  // Returns only once the "..." button is on the screen, because the tests click at screen
  // positions and a click before that would miss.
  explicit PanelHost(bool showFlags) : frame(new wxFrame(nullptr, wxID_ANY, "Action panel host")) {
    panel = new ActionOptionPanel(frame, showFlags);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    frame->SetSizerAndFit(sizer);
    frame->Show();
    EXPECT_TRUE(TurnUntil([&] { return panel->ButtonDetail->IsShownOnScreen(); }));
  }
  // Destroy takes the panel along as the frame's child, so a test must not use the panel after its
  // host has gone out of scope.
  ~PanelHost() { frame->Destroy(); }
  wxFrame* frame;
  ActionOptionPanel* panel;
};

// Runs 16 hosts: types -1 to 6, each with and without the flag boxes. Type 0 means no action, 1 to
// 5 are the known kinds, and -1 and 6 stand for unknown ones.
TEST(ActionPanel, ValuesComeBackForEveryTypeWithAndWithoutFlags) {
  for (const bool showFlags : {true, false}) {
    for (std::int32_t type = -1; type <= 6; ++type) {
      PanelHost host(showFlags);
      ActionOptionPanel& panel = *host.panel;
      panel.SetValue(type, "cmd");
      // -7 lies outside the types tried, so a GetValue that wrote nothing could not pass by
      // chance.
      std::int32_t got = -7;
      wxString command;
      panel.GetValue(got, command);
      // An unknown non-zero type keeps the kind set before: "Program".
      const std::int32_t expected = type >= 0 && type <= 5 ? type : 1;
      const std::string row = "type " + std::to_string(type) + (showFlags ? " with" : " without") + " flags";
      EXPECT_EQ(got, expected) << row;
      // The command comes back for type 0 too; the panel does not blank it when there is no
      // action.
      EXPECT_EQ(command, "cmd") << row;
      EXPECT_FALSE(panel.RadioButtonExtension->GetValue()) << row;
      EXPECT_FALSE(panel.RadioButtonExtension->IsEnabled()) << row;
      // Any non-zero type counts as an action, so -1 and 6 enable the options as well, although
      // they select no kind of their own.
      EXPECT_EQ(panel.ButtonDetail->IsEnabled(), type != 0) << row;
      EXPECT_EQ(panel.CheckBoxConfirm->IsEnabled(), type != 0) << row;
      EXPECT_TRUE(panel.TextCtrlCommand->IsEnabled()) << row;
      EXPECT_EQ(panel.CheckBoxConfirm->IsShown(), showFlags) << row;
      EXPECT_EQ(panel.CheckBoxKeep->IsShown(), showFlags) << row;
      // Hidden or not, the flag boxes are there to set and read.
      panel.CheckBoxKeep->SetValue(true);
      EXPECT_TRUE(panel.CheckBoxKeep->GetValue()) << row;
      // Ticking "Keep" must not tick "Confirm": the two flags are independent.
      EXPECT_FALSE(panel.CheckBoxConfirm->GetValue()) << row;
    }
  }
}

// Each round sets a kind and a starting text, queues one scripted answer, clicks "..." and then
// checks both the question that was asked and what the answer did to the field.
TEST(ActionPanel, DetailAsksTheChooserOfTheSetKind) {
  PanelHost host(true);
  ActionOptionPanel& panel = *host.panel;
  ScriptedPrompts prompts;
  using Chooser = ScriptedPrompts::Chooser;
  const auto ask = [&](std::int32_t type, const wxString& before, ScriptedPrompts::Answer answer) {
    panel.SetValue(type, before);
    prompts.answers = {answer};
    // The count before the click tells a new question from those of earlier rounds. The loop below
    // clicks again only while none has arrived, so one round does not ask twice.
    const size_t asked = prompts.questions.size();
    EXPECT_TRUE(TurnUntil([&] {
      if (prompts.questions.size() == asked) ClickOn(panel.ButtonDetail);
      return prompts.questions.size() > asked;
    })) << "type " << type;
    return prompts.questions.back();
  };

  // Programs first, every file second; a file that does not exist is taken.
  ScriptedPrompts::Question question = ask(1, "", ScriptedPrompts::Ok("/no/such/program"));
  EXPECT_EQ(question.chooser, Chooser::File);
  EXPECT_EQ(question.parent, &panel);
  EXPECT_EQ(question.file.wildcard, "Programs (*)|*|All files (*)|*");
  EXPECT_EQ(question.file.style, wxFD_OPEN);
  EXPECT_EQ(panel.TextCtrlCommand->GetValue(), "/no/such/program");

  // Unlike a program, a file must exist; the chosen path replaces the old text rather than adding
  // to it.
  question = ask(2, "old", ScriptedPrompts::Ok("/etc/hostname"));
  EXPECT_EQ(question.file.wildcard, "All files (*)|*");
  EXPECT_EQ(question.file.style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  EXPECT_EQ(panel.TextCtrlCommand->GetValue(), "/etc/hostname");

  question = ask(3, "", ScriptedPrompts::Ok("/tmp"));
  EXPECT_EQ(question.chooser, Chooser::Folder);
  EXPECT_EQ(panel.TextCtrlCommand->GetValue(), "/tmp");

  question = ask(4, "", ScriptedPrompts::Cancel());
  EXPECT_EQ(question.chooser, Chooser::Text);
  EXPECT_EQ(question.start, "http://");
  EXPECT_EQ(question.text.caption, "URL");
  EXPECT_EQ(question.text.prompt, "Please input a url with http:/file:/mailto: prefix.");
  EXPECT_FALSE(question.text.multiLine);
  EXPECT_EQ(panel.TextCtrlCommand->GetValue(), "") << "Cancel keeps the field";

  // A field with text is offered as it stands, without the prefix, and the answer is taken without
  // a check of its form.
  question = ask(4, "mailto:x@y.z", ScriptedPrompts::Ok("not even a url"));
  EXPECT_EQ(question.start, "mailto:x@y.z");
  EXPECT_EQ(panel.TextCtrlCommand->GetValue(), "not even a url");

  // A command may span lines, so the line break has to survive both into the prompt and back into
  // the field.
  question = ask(5, "ls\n-l", ScriptedPrompts::Ok("make\nall"));
  EXPECT_EQ(question.text.caption, "Action Command");
  EXPECT_TRUE(question.text.multiLine);
  EXPECT_EQ(question.start, "ls\n-l");
  EXPECT_EQ(panel.TextCtrlCommand->GetValue(), "make\nall");
}

// Drives the enable rule by real clicks on the Action box: on, off and on again, watching which
// controls follow and which contents stay.
TEST(ActionPanel, OptionsFollowTheActionBox) {
  PanelHost host(true);
  ActionOptionPanel& panel = *host.panel;
  ScriptedPrompts prompts;
  EXPECT_FALSE(panel.ButtonDetail->IsEnabled());
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return panel.CheckBoxAction; },
                                   [&] { return panel.CheckBoxAction->GetValue(); })));
  // Waited for separately from the tick, since the options change only when the box's click has
  // been handled.
  ASSERT_TRUE(TurnUntil([&] { return panel.ButtonDetail->IsEnabled(); }));
  for (wxWindow* option : std::initializer_list<wxWindow*>{panel.RadioButtonProgram, panel.RadioButtonCommand,
                                                           panel.CheckBoxConfirm, panel.CheckBoxKeep})
    EXPECT_TRUE(option->IsEnabled()) << option->GetName();
  EXPECT_FALSE(panel.RadioButtonExtension->IsEnabled());
  // Clicking "Extension" selects nothing; the click on "Confirm" after it
  // shows that it was handled.
  ClickOn(panel.RadioButtonExtension);
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return panel.CheckBoxConfirm; },
                                   [&] { return panel.CheckBoxConfirm->GetValue(); })));
  EXPECT_TRUE(panel.RadioButtonProgram->GetValue());
  EXPECT_FALSE(panel.RadioButtonExtension->GetValue());

  panel.TextCtrlCommand->ChangeValue("kept");
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return panel.CheckBoxAction; },
                                   [&] { return !panel.CheckBoxAction->GetValue(); })));
  ASSERT_TRUE(TurnUntil([&] { return !panel.ButtonDetail->IsEnabled(); }));
  std::int32_t type = -1;
  wxString command;
  // Clearing Action changes the type to 0 but neither the command text nor the ticked flag, so
  // ticking it again brings the earlier settings back.
  panel.GetValue(type, command);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(command, "kept");
  EXPECT_TRUE(panel.CheckBoxConfirm->GetValue()) << "cleared options keep their state";
  ClickOn(panel.ButtonDetail);
  // This click is handled after the one on the disabled "...", so once Action is ticked a question
  // from that earlier click would already have been recorded.
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return panel.CheckBoxAction; },
                                   [&] { return panel.CheckBoxAction->GetValue(); })));
  EXPECT_TRUE(prompts.questions.empty()) << "a disabled \"...\" asks nothing";
}

}  // namespace
}  // namespace Helvar
