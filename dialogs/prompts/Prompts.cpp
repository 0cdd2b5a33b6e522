// The real widgets behind the prompts.
#include <algorithm>

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include "NameDialog.h"
#include "helvar/ModalClaim.h"
#include "helvar/dialogs/Prompts.h"

namespace Helvar {

namespace {

constexpr int kRange = 1000;

class ProgressWindow final : public ProgressPrompt {
 public:
  ProgressWindow(wxWindow* parent, const wxString& title)
      : dialog_(title, wxString(' ', 60), kRange, parent, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME),
        claim_(&dialog_) {}

  bool Update(std::uint64_t done, std::uint64_t total, const wxString& message) override {
    const int value = total ? static_cast<int>(std::min<std::uint64_t>(done, total) * (kRange - 1) / total) : 0;
    return dialog_.Update(value, message);
  }

 private:
  wxProgressDialog dialog_;
  ModalClaim claim_;
};

class WidgetPrompts final : public DialogPrompts {
 public:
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
      default: return CONFLICT::CANCEL;
    }
  }

  std::unique_ptr<ProgressPrompt> StartProgress(wxWindow* parent, const wxString& title) override {
    return std::make_unique<ProgressWindow>(parent, title);
  }
};

WidgetPrompts g_widgets;
DialogPrompts* g_prompts = &g_widgets;

}  // namespace

DialogPrompts& CurrentDialogPrompts() { return *g_prompts; }

void SetDialogPrompts(DialogPrompts* prompts) { g_prompts = prompts ? prompts : &g_widgets; }

}  // namespace Helvar
