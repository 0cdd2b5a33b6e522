#include "updater/UpdateDialog.h"

#include <wx/button.h>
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

#include "updater/WebAddress.h"

namespace Helvar {
namespace Updater {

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
                         wxTE_MULTILINE | wxTE_READONLY | wxTE_AUTO_URL, wxDefaultValidator, "ID_TEXTCTRL_NOTE");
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
  note_->Bind(wxEVT_TEXT_URL, &UpdateDialog::OnNoteUrl, this);

  title->SetLabelText(update);
  dateText->SetLabelText(_("Update Date: ") + date);
  currentText->SetLabelText(_("Current Version: ") + current);
  note_->SetValue(note);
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

void UpdateDialog::OnNoteUrl(wxTextUrlEvent& event) {
  if (event.GetMouseEvent().LeftUp())
    OpenWebAddress(note_->GetRange(event.GetURLStart(), event.GetURLEnd()));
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
