#include "dialogs/preferences/PageParts.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace Helvar {
namespace prefs {

void AddTitle(wxWindow* page, wxSizer* sizer, long textId, long lineId, const wxString& text, int textFlags) {
  auto* title = new wxStaticText(page, textId, text, wxDefaultPosition, wxDefaultSize, textFlags,
                                 "ID_STATICTEXT_TITLE");
  wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  bold.SetWeight(wxFONTWEIGHT_BOLD);
  title->SetFont(bold);
  sizer->Add(title, 0, wxTOP | wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 5);
  auto* line = new wxStaticLine(page, lineId, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                "ID_STATICLINE_TITLE");
  sizer->Add(line, 0, wxALL | wxEXPAND, 5);
}

wxSizer* CaptionRow(wxWindow* page, long textId, const wxString& textName, long lineId, const wxString& lineName,
                    const wxString& text) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(page, textId, text, wxDefaultPosition, wxDefaultSize, 0, textName), 0,
           wxALL | wxALIGN_CENTER_VERTICAL, 5);
  row->Add(new wxStaticLine(page, lineId, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL, lineName), 1,
           wxALL | wxALIGN_CENTER_VERTICAL, 5);
  return row;
}

}  // namespace prefs
}  // namespace Helvar
