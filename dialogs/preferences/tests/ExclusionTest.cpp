// The gesture-exclusion dialog's list: a blank row always last, names typed
// into it, rows cleared away, Escape, and the values while disabled.
#include <wx/checkbox.h>
#include <wx/listctrl.h>

#include "dialogs/preferences/GestureExclusionDialog.h"
#include "dialogs/preferences/tests/PrefsFixture.h"
#include "platform/process/tests/RunProgram.h"

namespace Helvar {
namespace testing {
namespace {

using hlv::testing::RunProgram;

class ExclusionTest : public PrefsTest {
 protected:
  void SetUp() override {
    dialog_ = new GestureExclusionDialog(nullptr);
    list_ = Find<wxListCtrl>("ID_LISTCTRL_PROCESS", dialog_);
  }
  // The dialog goes first, while what the base fixture holds is still there.
  void TearDown() override {
    dialog_->Destroy();
    PrefsTest::TearDown();
  }
  std::vector<wxString> Rows() const {
    std::vector<wxString> rows;
    for (long row = 0; row < list_->GetItemCount(); ++row) rows.push_back(list_->GetItemText(row));
    return rows;
  }
  // Only the names matter here; the two flags are required by the call and dropped.
  wxArrayString Names() const {
    bool detect = false, foreground = false;
    wxArrayString names;
    dialog_->GetExclusion(detect, foreground, names);
    return names;
  }
  void Show() {
    dialog_->Show();
    ASSERT_TRUE(Pump([&] { return dialog_->IsShownOnScreen(); }));
    // The condition is never true, so events are handled for the whole 0.3 and the window settles
    // before any click.
    Pump([] { return false; }, 0.3);
  }
  // Selects `row` with a click, opens its editor with Return, replaces its
  // text with `text` (none: emptied) and ends with `end`.
  void Edit(long row, const std::string& text, const char* end, const std::function<bool()>& done) {
    // Real clicks and keys can get lost, so a step that does not take effect starts the edit over,
    // five times at most. The check after the loop reports a failure.
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (!SelectRow(list_, row)) continue;
      RunProgram({"xdotool", "key", "Return"});
      if (!Pump([&] { return list_->GetEditControl() != nullptr; }, 3)) continue;
      RunProgram({"xdotool", "key", "ctrl+a", "BackSpace"});
      if (!text.empty()) RunProgram({"xdotool", "type", "--delay", "20", text});
      // The ending key must not overtake the typed text, or the edit would close on part of it.
      Pump([&] { return list_->GetEditControl() && list_->GetEditControl()->GetValue() == text; }, 3);
      RunProgram({"xdotool", "key", end});
      if (Pump(done, 3)) break;
    }
    EXPECT_TRUE(done()) << "editing row " << row;
  }

  GestureExclusionDialog* dialog_ = nullptr;
  wxListCtrl* list_ = nullptr;
};

TEST_F(ExclusionTest, ExclusionNamesComeBackWithOneBlankRowAfterThem) {
  // The empty list must still give one row, the blank one; three names give four rows, and the
  // blank one is not among the names returned.
  const std::vector<std::vector<wxString>> lists = {{}, {"game.exe"}, {"a", "Second Name", "c.exe"}};
  for (const auto& list : lists) {
    wxArrayString names;
    for (const wxString& name : list) names.Add(name);
    dialog_->SetExclusion(true, false, names);
    std::vector<wxString> rows = list;
    rows.push_back("");
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Names(), names);
  }
}

TEST_F(ExclusionTest, ExclusionNamesAreReturnedWhileTheListIsDisabled) {
  dialog_->SetExclusion(false, true, wxArrayString(1, "game.exe"));
  EXPECT_FALSE(list_->IsEnabled());
  EXPECT_FALSE(Find<wxCheckBox>("ID_CHECKBOX_FOREGROUND", dialog_)->IsEnabled());
  EXPECT_FALSE(Find<wxCheckBox>("ID_CHECKBOX_DISTURB", dialog_)->IsEnabled());
  // Both start as the opposite of what is expected, so a call that left them untouched would fail.
  bool detect = true, foreground = false;
  wxArrayString names;
  dialog_->GetExclusion(detect, foreground, names);
  EXPECT_FALSE(detect);
  EXPECT_TRUE(foreground);
  EXPECT_EQ(names, wxArrayString(1, "game.exe"));
}

TEST_F(ExclusionTest, ExclusionEditsKeepTheBlankRowLast) {
  StartCore();
  wxArrayString names;
  for (const char* name : {"a", "b", "c"}) names.Add(name);
  dialog_->SetExclusion(true, true, names);
  Show();
  // Row 3 is the blank one after a, b and c. Typing there turns it into a name and a new blank row
  // appears as row 4.
  Edit(3, "new.exe", "Return", [&] { return Rows() == std::vector<wxString>{"a", "b", "c", "new.exe", ""}; });
  // Emptying row 1 removes b and moves the rest up, so the blank row is row 3 again for the next
  // two edits.
  Edit(1, "", "Return", [&] { return Rows() == std::vector<wxString>{"a", "c", "new.exe", ""}; });
  Edit(3, "", "Return", [&] { return list_->GetEditControl() == nullptr; });
  EXPECT_EQ(Rows(), (std::vector<wxString>{"a", "c", "new.exe", ""})) << "clearing the blank row changes nothing";
  Edit(3, "typed", "Escape", [&] { return list_->GetEditControl() == nullptr; });
  // Leaves time for a late change to the rows to show before they are compared.
  Pump([] { return false; }, 0.3);
  EXPECT_EQ(Rows(), (std::vector<wxString>{"a", "c", "new.exe", ""})) << "Escape keeps the blank row blank";
  wxArrayString expected;
  for (const char* name : {"a", "c", "new.exe"}) expected.Add(name);
  EXPECT_EQ(Names(), expected);
}

}  // namespace
}  // namespace testing
}  // namespace Helvar
