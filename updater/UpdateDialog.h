#pragma once
// The updater's only window: what is new, its date, the current version, the
// release notes on request, and a button to the update's web page.
#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;
class wxTextCtrl;
class wxTextUrlEvent;

namespace Helvar {
namespace Updater {

class UpdateDialog : public wxDialog {
 public:
  // ShowModal answers VISIT when the user asks for the update's page.
  static constexpr int VISIT = 4;

  // `icon` may be invalid: the picture then stays empty.
  UpdateDialog(const wxString& update, const wxString& date, const wxString& current, const wxString& note,
               const wxBitmap& icon);

  wxTextCtrl* GetNoteControl() const { return note_; }

 private:
  void OnDetails(wxCommandEvent& event);
  void OnVisit(wxCommandEvent& event);
  void OnNoteUrl(wxTextUrlEvent& event);

  wxBoxSizer* mainSizer_ = nullptr;
  wxTextCtrl* note_ = nullptr;
};

// The program's picture (the theme's "Images/icon/app.png" under
// `programFolder`) at 32 x 32; invalid when it cannot be read.
wxBitmap LoadAppIcon(const wxString& programFolder);

}  // namespace Updater
}  // namespace Helvar
