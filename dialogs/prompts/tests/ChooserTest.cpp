// The real file chooser, folder chooser and text box, typed into with
// xdotool: the answer comes back only on OK.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "helvar/Resources.h"
#include "helvar/dialogs/Prompts.h"
#include "platform/window/tests/DialogAnswer.h"

namespace Helvar {
namespace {

using hlv::platform::testing::DialogAnswer;

// Drives a text box from inside its modal loop: once its field has the
// focus, selects what is there and types `typed` over it, then presses `key`
// until the box is gone (with nothing to type, presses it at once).
class TextBoxDriver : public wxTimer {
 public:
  TextBoxDriver(const wxString& title, const std::string& typed, const std::string& key)
      : title_(title), typed_(typed), key_(key) {
    Start(100);
  }
  void Notify() override {
    auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    if (!field || wxGetTopLevelParent(field)->GetLabel() != title_) return;
    if (!typing_ && !typed_.empty()) {
      typing_ = true;
      field->SelectAll();
      ASSERT_EQ(std::system(("xdotool type --delay 30 '" + typed_ + "' &").c_str()), 0);
      return;
    }
    if (field->GetValue() == wxString::FromUTF8(typed_) || typed_.empty()) {
      ASSERT_EQ(std::system(("xdotool key " + key_ + " &").c_str()), 0);
    }
  }

 private:
  wxString title_;
  std::string typed_, key_;
  bool typing_ = false;
};

std::string TempFolder() {
  char pattern[] = "/tmp/hlv-chooser-XXXXXX";
  return mkdtemp(pattern);
}

TEST(Chooser, TextBoxGivesTheTypedTextOnOkOnly) {
  wxString text = "http://";
  {
    TextBoxDriver driver("URL", "mailto:a@b.c", "Return");
    EXPECT_EQ(CurrentDialogPrompts().AskText(nullptr, {"Address:", "URL", false}, text), wxID_OK);
  }
  EXPECT_EQ(text, "mailto:a@b.c");

  text = "ls -l";
  {
    TextBoxDriver driver("Action Command", "", "Escape");
    EXPECT_EQ(CurrentDialogPrompts().AskText(nullptr, {"Command:", "Action Command", true}, text), wxID_CANCEL);
  }
  EXPECT_EQ(text, "ls -l");
  EXPECT_EQ(g_modal_reference, nullptr);
}

TEST(Chooser, FileAndFolderComeBackAsTypedPaths) {
  const std::string folder = TempFolder();
  const std::string file = folder + "/Shot.PNG";
  std::ofstream(file) << "x";
  // The GTK chooser opens its location field on a typed "."; whatever an
  // earlier try left there is selected and typed over. The path is typed
  // relative to the chooser's small folder: the field's completion lists each
  // folder typed through, and one it has not finished listing when the
  // chooser goes leaks the toolkit's strings (all of /tmp's names).
  // A chooser still setting itself up loses what reaches it: a try is
  // repeated while it stays, once it had the time to take the answer in.
  wxString path = "unchanged";
  FileQuestion question;
  question.message = "Pick A Picture";
  question.folder = folder;
  question.wildcard = "Pictures (*.png)|*.png";
  question.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
  {
    DialogAnswer answer("Pick A Picture", {{"key", "period", "ctrl+a"}, {"type", "--delay", "30", "./Shot.PNG"},
                                           {"key", "Return"}},
                        std::chrono::seconds(2));
    EXPECT_EQ(CurrentDialogPrompts().AskFile(nullptr, question, path), wxID_OK);
  }
  EXPECT_EQ(path, file);

  path = "unchanged";
  {
    DialogAnswer answer("Pick A Folder", "Escape");
    EXPECT_EQ(CurrentDialogPrompts().AskFolder(nullptr, "Pick A Folder", path), wxID_CANCEL);
  }
  EXPECT_EQ(path, "unchanged");
  wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

}  // namespace
}  // namespace Helvar
