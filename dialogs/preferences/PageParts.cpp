/*
 * Builds pieces the preference pages share, adding them to a sizer or list the caller supplies or,
 * for CaptionRow, returning a row the caller has still to add. `page` becomes the parent of the
 * new windows, so wxWidgets deletes them along with it.
 */
#include "dialogs/preferences/PageParts.h"

#include <algorithm>

#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace Helvar {
namespace prefs {

void AddTitle(wxWindow* page, wxSizer* sizer, long textId, long lineId, const wxString& text, int textFlags) {
  auto* title = new wxStaticText(page, textId, text, wxDefaultPosition, wxDefaultSize, textFlags,
                                 "ID_STATICTEXT_TITLE");
  // A copy of the system font, so making it bold changes this title alone.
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
  // Proportion 1 gives the line the width the caption leaves; 10 pixels is just its least width.
  row->Add(new wxStaticLine(page, lineId, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL, lineName), 1,
           wxALL | wxALIGN_CENTER_VERTICAL, 5);
  return row;
}

void AppendHeadedColumn(wxListCtrl* list, const wxString& heading) {
  // Sized to its rows while there are none, a column takes a default width
  // in unscaled pixels, which a heading drawn at a higher text resolution
  // outgrows.
  const long column = list->AppendColumn(heading, wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
  // Read before the next call replaces it. An empty width of 80 ends as 110 under a heading that
  // needs 110, and stays 80 under one that needs 50.
  const int emptyWidth = list->GetColumnWidth(column);
  list->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
  list->SetColumnWidth(column, std::max(emptyWidth, list->GetColumnWidth(column)));
}

}  // namespace prefs
}  // namespace Helvar
