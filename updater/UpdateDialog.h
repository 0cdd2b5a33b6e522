#pragma once
// The updater's only window: what is new, its date, the current version, the
// release notes on request, and a button to the update's web page.
#include <cstddef>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "updater/NoteText.h"

class wxBoxSizer;
class wxButton;
class wxMouseEvent;
class wxTextCtrl;

namespace Helvar {
namespace Updater {

class UpdateDialog : public wxDialog {
 public:
  // ShowModal answers VISIT when the user asks for the update's page.
  static constexpr int VISIT = 4;
  // The note control is given the notes this many characters at a time; a
  // link at the end of what it holds brings the next piece.
  static constexpr std::size_t NOTE_PIECE = 8192;

  // `icon` may be invalid: the picture then stays empty.
  UpdateDialog(const wxString& update, const wxString& date, const wxString& current, const wxString& note,
               const wxBitmap& icon);

  wxTextCtrl* GetNoteControl() const { return note_; }

 private:
  // Replaces the link to the rest of the notes (when there is one) by the
  // next piece of them, followed by that link again while more remains.
  void ShowMoreOfTheNote();
  void OnDetails(wxCommandEvent& event);
  void OnVisit(wxCommandEvent& event);
  void OnNoteMouse(wxMouseEvent& event);
  // The link under `point` (in the note control's coordinates): an index
  // into links_, MORE for the link to the rest of the notes, NONE.
  std::size_t LinkAt(const wxPoint& point) const;

  static constexpr std::size_t NONE = std::size_t(-1), MORE = std::size_t(-2);

  wxBoxSizer* mainSizer_ = nullptr;
  wxTextCtrl* note_ = nullptr;
  wxString noteText_;
  std::size_t noteShown_ = 0;            // characters of noteText_ in the control
  std::vector<TextRange> links_;         // in the control's positions, in order
  std::size_t moreAt_ = wxString::npos;  // where the link to the rest starts
  bool overLink_ = false;                // the pointer is a hand
};

// The program's picture (the theme's "Images/icon/app.png" under
// `programFolder`) at 32 x 32; invalid when it cannot be read.
wxBitmap LoadAppIcon(const wxString& programFolder);

}  // namespace Updater
}  // namespace Helvar
