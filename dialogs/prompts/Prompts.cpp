// The real widgets behind the prompts.
#include <algorithm>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/textdlg.h>

#include "NameDialog.h"
#include "helvar/ModalClaim.h"
#include "helvar/dialogs/Prompts.h"

namespace Helvar {

namespace {

// The steps of the progress bar, whatever the size of the job; Update scales its counts to them.
constexpr int kRange = 1000;

// The claim is declared after the dialog it points to, so it is made after the dialog and released
// before the dialog is destroyed.
class ProgressWindow final : public ProgressPrompt {
 public:
  // The 60 blanks give the dialog room for the messages that come later, since it is laid out
  // around its first one.
  ProgressWindow(wxWindow* parent, const wxString& title)
      : dialog_(title, wxString(' ', 60), kRange, parent, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME),
        claim_(&dialog_) {}

  bool Update(std::uint64_t done, std::uint64_t total, const wxString& message) override {
    // Scales to 0..999: 500 of 2000 gives 249, and a count beyond the total is held at 999. The
    // full 1000 is never passed, because the dialog would then count as finished and wait for the
    // user to close it. A total of zero gives 0 instead of a division by zero.
    const int value = total ? static_cast<int>(std::min<std::uint64_t>(done, total) * (kRange - 1) / total) : 0;
    return dialog_.Update(value, message);
  }

 private:
  wxProgressDialog dialog_;
  ModalClaim claim_;
};

class WidgetPrompts final : public DialogPrompts {
 public:
  // Unlike the prompts that go through Run, this one writes the name back even after Cancel, so
  // callers must go by the answer. NameDialog makes its own modal claim.
  int AskName(wxWindow* parent, const wxString& caption, wxString& name) override {
    NameDialog dialog(parent, caption, name);
    const int answer = dialog.ShowModal();
    name = dialog.GetValue();
    return answer;
  }

  CONFLICT::ANSWER AskConflict(wxWindow* parent, const wxString& path) override {
    wxMessageDialog dialog(parent, wxString::Format(_("\"%s\" already exists. Replace it?"), path),
                           _("File exists"), wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
    dialog.SetYesNoCancelLabels(_("Replace"), _("Skip"), _("Cancel"));
    ModalClaim claim(&dialog);
    switch (dialog.ShowModal()) {
      case wxID_YES: return CONFLICT::REPLACE;
      case wxID_NO: return CONFLICT::SKIP;
      // Closing the box without choosing also ends here.
      default: return CONFLICT::CANCEL;
    }
  }

  std::unique_ptr<ProgressPrompt> StartProgress(wxWindow* parent, const wxString& title) override {
    return std::make_unique<ProgressWindow>(parent, title);
  }

  int AskFile(wxWindow* parent, const FileQuestion& question, wxString& path) override {
    wxFileDialog dialog(parent, question.message.empty() ? wxString(wxFileSelectorPromptStr) : question.message,
                        question.folder, question.file,
                        question.wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr)
                                                  : CaseInsensitiveWildcard(question.wildcard),
                        question.style);
    return Run(dialog, [&] { path = dialog.GetPath(); });
  }

  // The path is both the folder to start in and the result.
  int AskFolder(wxWindow* parent, const wxString& message, wxString& path) override {
    wxDirDialog dialog(parent, message.empty() ? wxString(wxDirSelectorPromptStr) : message, path);
    return Run(dialog, [&] { path = dialog.GetPath(); });
  }

  int AskText(wxWindow* parent, const TextQuestion& question, wxString& text) override {
    wxTextEntryDialog dialog(parent, question.prompt, question.caption, text,
                             wxOK | wxCANCEL | wxCENTRE | (question.multiLine ? wxTE_MULTILINE : 0));
    dialog.SetWindowStyle(dialog.GetWindowStyle() | wxSTAY_ON_TOP);
    return Run(dialog, [&] { text = dialog.GetValue(); });
  }

 private:
  // Shared by the file, folder and text prompts: the caller's variable changes only on OK, and the
  // claim lasts until the answer has been taken.
  template <typename TakeAnswer>
  static int Run(wxDialog& dialog, TakeAnswer takeAnswer) {
    ModalClaim claim(&dialog);
    const int answer = dialog.ShowModal();
    if (answer == wxID_OK) takeAnswer();
    return answer;
  }
};

WidgetPrompts g_widgets;
DialogPrompts* g_prompts = &g_widgets;

}  // namespace

DialogPrompts& CurrentDialogPrompts() { return *g_prompts; }

// The pointer is kept, not owned: the prompts must outlive their use, and null brings the real
// widgets back.
void SetDialogPrompts(DialogPrompts* prompts) { g_prompts = prompts ? prompts : &g_widgets; }

}  // namespace Helvar
