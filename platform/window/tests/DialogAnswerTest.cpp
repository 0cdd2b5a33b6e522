// A dialog answered from beside its modal loop while other windows come and
// go on the display, as the boxes of a test's earlier rows do.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "platform/window/tests/DialogAnswer.h"
#include "platform/window/tests/WindowChurn.h"

namespace hlv::platform::testing {
namespace {

// A box with a name field, OK as its default button, that ends itself with
// wxID_ABORT when nobody answered it within `seconds`: an unanswered box
// fails its row instead of hanging the test.
class NameBox : public wxDialog {
 public:
  explicit NameBox(const wxString& title, int seconds) : wxDialog(nullptr, wxID_ANY, title), deadline_(this) {
    field = new wxTextCtrl(this, wxID_ANY, "old name");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(field, 0, wxEXPAND | wxALL, 8);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    field->SetFocus();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndModal(wxID_ABORT); });
    deadline_.StartOnce(seconds * 1000);
  }
  wxTextCtrl* field;

 private:
  wxTimer deadline_;
};

TEST(DialogAnswerTest, AnswersEachBoxWhileOtherWindowsComeAndGo) {
  WindowChurn churn;
  {
    NameBox box("Name It", 20);
    DialogAnswer answer("Name It", "Escape");
    EXPECT_EQ(box.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(box.field->GetValue(), "old name");
  }
  {
    NameBox box("Name It", 20);
    DialogAnswer answer("Name It", {{"key", "ctrl+a"}, {"type", "new name"}, {"key", "Return"}});
    EXPECT_EQ(box.ShowModal(), wxID_OK);
    EXPECT_EQ(box.field->GetValue(), "new name");
  }
  EXPECT_GT(churn.Made(), 0) << "windows came and went meanwhile";
}

}  // namespace
}  // namespace hlv::platform::testing
