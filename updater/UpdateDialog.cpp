#include "updater/UpdateDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "helvar/Resources.h"
#include "updater/FitText.h"
#include "updater/WebAddress.h"

namespace Helvar {
namespace Updater {
namespace {

// The server's texts beside the picture are broken into lines no wider
// than this (a design size), and never wider than half the screen.
constexpr int HEAD_TEXT_WIDTH = 480;
constexpr std::size_t TITLE_LINES = 3;

int HeadTextWidth() {
  const int designed = static_cast<int>(HEAD_TEXT_WIDTH * HLV_FACTOR_SCALE);
  return std::max(1, std::min(designed, wxGetClientDisplayRect().width / 2));
}

// Shows `text` in `label` as `font` fits it into the head's width. The
// label is given the size measured here: the toolkit measures a label in
// its default font until the window is on the screen, so a dialog fitted to
// that size would open too small for a title in a larger font, cut, and
// grow a moment later.
void ShowFitted(wxStaticText& label, const wxString& text, const wxFont& font, std::size_t lines) {
  wxBitmap scratch(1, 1);
  wxMemoryDC dc(scratch);
  dc.SetFont(font);
  const wxString fitted = FitToWidth(text, HeadTextWidth(), lines, [&dc](const wxString& part) {
    std::vector<int> widths;
    if (part.empty()) return widths;
    wxArrayInt extents;
    dc.GetPartialTextExtents(part, extents);
    for (std::size_t i = 0; i < extents.size(); ++i) widths.push_back(extents[i]);
    return widths;
  });
  label.SetLabelText(fitted);
  // A pixel more, as the toolkit gives its own labels: one given exactly
  // its text's width may wrap it.
  label.SetMinSize(dc.GetMultiLineTextExtent(fitted) + wxSize(1, 0));
}

wxTextAttr LinkStyle() {
  wxTextAttr link(wxSystemSettings::GetColour(wxSYS_COLOUR_HOTLIGHT));
  link.SetFontUnderlined(true);
  return link;
}

}  // namespace

UpdateDialog::UpdateDialog(const wxString& update, const wxString& date, const wxString& current,
                           const wxString& note, const wxBitmap& icon) {
  Create(nullptr, wxID_ANY, _("New Version Available"), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "wxID_ANY");
  mainSizer_ = new wxBoxSizer(wxVERTICAL);

  auto* head = new wxBoxSizer(wxHORIZONTAL);
  auto* picture = new wxStaticBitmap(this, wxWindow::NewControlId(), icon, wxDefaultPosition, wxDefaultSize,
                                     wxBORDER_NONE, "ID_STATICBITMAP_ICON");
  head->Add(picture, 2, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  auto* texts = new wxBoxSizer(wxVERTICAL);
  // The server's texts are shown as they are: "&" is no mnemonic here.
  auto* title = new wxStaticText(this, wxWindow::NewControlId(), wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                 "ID_STATICTEXT_VERSION");
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(12);
  font.SetWeight(wxFONTWEIGHT_BOLD);
  title->SetFont(font);
  texts->Add(title, 1, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 5);
  auto* dateText = new wxStaticText(this, wxWindow::NewControlId(), wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, 0, "ID_STATICTEXT_DATE");
  texts->Add(dateText, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);
  auto* currentText = new wxStaticText(this, wxWindow::NewControlId(), wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, 0, "ID_STATICTEXT_CURRENT");
  texts->Add(currentText, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
  head->Add(texts, 5, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL, 5);
  mainSizer_->Add(head, 1, wxLEFT | wxRIGHT | wxEXPAND, 5);

  auto* detailsRow = new wxBoxSizer(wxHORIZONTAL);
  auto* details = new wxButton(this, wxWindow::NewControlId(), _("&Details"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_BUTTON_DETAILS");
  detailsRow->Add(details, 2, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  auto* line = new wxStaticLine(this, wxWindow::NewControlId(), wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                "ID_STATICLINE_DETAILS");
  detailsRow->Add(line, 5, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  mainSizer_->Add(detailsRow, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 5);

  note_ = new wxTextCtrl(this, wxWindow::NewControlId(), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                         wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "ID_TEXTCTRL_NOTE");
  mainSizer_->Add(note_, 4, wxALL | wxEXPAND, 5);

  auto* visitRow = new wxBoxSizer(wxVERTICAL);
  auto* visit = new wxButton(this, wxWindow::NewControlId(), _("Visit Develop Page"), wxDefaultPosition,
                             wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON_VISIT");
  visit->SetFocus();
  visitRow->Add(visit, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  mainSizer_->Add(visitRow, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

  SetSizer(mainSizer_);
  mainSizer_->Fit(this);
  Center(wxBOTH);

  details->Bind(wxEVT_BUTTON, &UpdateDialog::OnDetails, this);
  visit->Bind(wxEVT_BUTTON, &UpdateDialog::OnVisit, this);
  // The links are found here, not by the toolkit: its detection takes
  // minutes on a note of many thousand links.
  note_->Bind(wxEVT_LEFT_UP, &UpdateDialog::OnNoteMouse, this);
  note_->Bind(wxEVT_MOTION, &UpdateDialog::OnNoteMouse, this);

  ShowFitted(*title, update, font, TITLE_LINES);
  ShowFitted(*dateText, _("Update Date: ") + date, dateText->GetFont(), 1);
  ShowFitted(*currentText, _("Current Version: ") + current, currentText->GetFont(), 1);
  noteText_ = note;
  ShowMoreOfTheNote();
  note_->Hide();
  // The smallest size is the one without the notes, so that hiding them
  // again gives the space back.
  mainSizer_->Fit(this);
  mainSizer_->SetSizeHints(this);
  Center(wxBOTH);
}

void UpdateDialog::OnDetails(wxCommandEvent&) {
  note_->Show(!note_->IsShown());
  mainSizer_->Fit(this);
}

void UpdateDialog::OnVisit(wxCommandEvent&) { EndModal(VISIT); }

void UpdateDialog::ShowMoreOfTheNote() {
  // Frozen, the control changes its text without laying any of it out.
  note_->Freeze();
  if (moreAt_ != wxString::npos) note_->Remove(static_cast<long>(moreAt_), note_->GetLastPosition());
  const std::size_t from = noteShown_;
  noteShown_ = PieceEnd(noteText_, from, NOTE_PIECE);
  const wxString piece = noteText_.substr(from, noteShown_ - from);
  const auto base = static_cast<std::size_t>(note_->GetLastPosition());
  const wxString more = _("Show more of the notes");
  if (noteShown_ < noteText_.length()) {
    // A piece cut inside a line of the note ends a line here: the text view
    // lays out and styles a line as a whole, so no line grows past a piece.
    const wxString lineEnd = piece.EndsWith("\n") ? "" : "\n";
    moreAt_ = base + piece.length() + lineEnd.length();
    note_->AppendText(piece + lineEnd + more);
  } else {
    moreAt_ = wxString::npos;
    note_->AppendText(piece);
  }
  const wxTextAttr link = LinkStyle();
  if (moreAt_ != wxString::npos)
    note_->SetStyle(static_cast<long>(moreAt_), static_cast<long>(moreAt_ + more.length()), link);
  const std::size_t known = links_.size();
  for (const TextRange& found : FindWebLinks(piece)) links_.push_back({base + found.start, base + found.end});
  // Styled from the last: the text view splits a line's run of text at every
  // styled range, and finds a place by walking the runs before it.
  for (std::size_t i = links_.size(); i > known; --i)
    note_->SetStyle(static_cast<long>(links_[i - 1].start), static_cast<long>(links_[i - 1].end), link);
  note_->Thaw();
  if (base > 0) {
    // The reader goes on where the new piece begins.
    note_->SetInsertionPoint(static_cast<long>(base));
    note_->ShowPosition(static_cast<long>(base));
  }
}

std::size_t UpdateDialog::LinkAt(const wxPoint& point) const {
  long position = 0;
  if (note_->HitTest(point, &position) != wxTE_HT_ON_TEXT || position < 0) return NONE;
  const auto at = static_cast<std::size_t>(position);
  // The link to the rest is the control's last text; the place past its end
  // is where a click beside or below it lands.
  if (moreAt_ != wxString::npos && at >= moreAt_)
    return at < static_cast<std::size_t>(note_->GetLastPosition()) ? MORE : NONE;
  const auto after = std::upper_bound(links_.begin(), links_.end(), at,
                                      [](std::size_t p, const TextRange& link) { return p < link.start; });
  if (after == links_.begin() || at >= std::prev(after)->end) return NONE;
  return static_cast<std::size_t>(std::prev(after) - links_.begin());
}

void UpdateDialog::OnNoteMouse(wxMouseEvent& event) {
  const std::size_t link = LinkAt(event.GetPosition());
  if (event.Moving() || event.Dragging()) {
    if ((link != NONE) != overLink_) {
      overLink_ = link != NONE;
      note_->SetCursor(overLink_ ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    }
  } else if (event.LeftUp() && link != NONE && !note_->HasSelection()) {
    // The control finishes the click on the text it holds before that text
    // changes.
    if (link == MORE)
      CallAfter(&UpdateDialog::ShowMoreOfTheNote);
    else
      OpenWebAddress(note_->GetRange(static_cast<long>(links_[link].start), static_cast<long>(links_[link].end)));
  }
  event.Skip();
}

wxBitmap LoadAppIcon(const wxString& programFolder) {
  const wxString path = programFolder + "/Images/icon/app.png";
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage image;
  if (!wxFileName::FileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG)) return wxBitmap();
  return wxBitmap(image.Rescale(32, 32, wxIMAGE_QUALITY_HIGH));
}

}  // namespace Updater
}  // namespace Helvar
