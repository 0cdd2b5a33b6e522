/*
 * Edits a list of process names and two flags that live only in the widgets. SetExclusion fills
 * them and adds the blank row, the label edit handler keeps that row at the end while names are
 * added or emptied, and GetExclusion collects the rows that have text. The caller therefore sets
 * the values before showing the dialog and reads them before destroying it.
 */
#include "dialogs/preferences/GestureExclusionDialog.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace Helvar {

// Must stay above the event table: statics of one file are initialised in order, and the table
// copies the ids. Placed below it, they would be copied while still zero and no handler would
// match.
const long GestureExclusionDialog::ID_CHECKBOX_PROCESS = wxNewId();
const long GestureExclusionDialog::ID_LISTCTRL_PROCESS = wxNewId();
const long GestureExclusionDialog::ID_CHECKBOX_FOREGROUND = wxNewId();
const long GestureExclusionDialog::ID_CHECKBOX_DISTURB = wxNewId();

wxBEGIN_EVENT_TABLE(GestureExclusionDialog, wxDialog)
  EVT_CHECKBOX(ID_CHECKBOX_PROCESS, GestureExclusionDialog::OnProcessCheckBoxClick)
  EVT_LIST_END_LABEL_EDIT(ID_LISTCTRL_PROCESS, GestureExclusionDialog::OnProcessListEndLabelEdit)
  EVT_LIST_ITEM_ACTIVATED(ID_LISTCTRL_PROCESS, GestureExclusionDialog::OnProcessListItemActivated)
wxEND_EVENT_TABLE()

GestureExclusionDialog::GestureExclusionDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Gesture Exclusions"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "wxID_ANY") {
  auto* main = new wxBoxSizer(wxVERTICAL);
  process_ = new wxCheckBox(this, ID_CHECKBOX_PROCESS, _("Disable if following processes are running:"),
                            wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_PROCESS");
  main->Add(process_, 1, wxALL | wxEXPAND, 5);
  list_ = new wxListCtrl(this, ID_LISTCTRL_PROCESS, wxDefaultPosition, wxDefaultSize,
                         wxLC_REPORT | wxLC_EDIT_LABELS | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES,
                         wxDefaultValidator, "ID_LISTCTRL_PROCESS");
  list_->InsertColumn(0, _("Process Name"), wxLIST_FORMAT_LEFT, -1);
  // Gets no text: names go into column 0, the one column GetExclusion reads.
  list_->InsertColumn(1, wxEmptyString, wxLIST_FORMAT_LEFT, -1);
  main->Add(list_, 14, wxALL | wxEXPAND, 5);
  foreground_ = new wxCheckBox(this, ID_CHECKBOX_FOREGROUND, _("Only detect processes running in foreground"),
                               wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_FOREGROUND");
  main->Add(foreground_, 1, wxLEFT | wxRIGHT | wxEXPAND, 5);
  auto* other = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Other Exclusions"));
  disturb_ = new wxCheckBox(other->GetStaticBox(), ID_CHECKBOX_DISTURB, _("Disable mouse gesture in fullscreen mode"),
                            wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_DISTURB");
  disturb_->Disable();
  other->Add(disturb_, 1, wxALL | wxEXPAND, 5);
  main->Add(other, 0, wxALL | wxEXPAND, 5);
  SetSizer(main);
  main->Fit(this);
  main->SetSizeHints(this);
  Centre(wxBOTH);
  // Comes after Fit because the share is taken from the list's current width: 300 pixels give a
  // column of about 270.
  list_->SetColumnWidth(0, static_cast<int>(static_cast<float>(list_->GetSize().GetWidth()) * 0.9f));
  EnableList();
}

GestureExclusionDialog::~GestureExclusionDialog() = default;

void GestureExclusionDialog::SetExclusion(bool detect, bool foregroundOnly, const wxArrayString& names) {
  process_->SetValue(detect);
  foreground_->SetValue(foregroundOnly);
  list_->DeleteAllItems();
  for (const wxString& name : names) list_->InsertItem(list_->GetItemCount(), name);
  list_->InsertItem(list_->GetItemCount(), wxEmptyString);
  // SetValue sends no click event, so the enabled state has to be brought in line by hand.
  EnableList();
}

// Names are returned even when `detect` is false, so switching detection off does not lose the
// list. Whatever `names` held before is dropped.
void GestureExclusionDialog::GetExclusion(bool& detect, bool& foregroundOnly, wxArrayString& names) const {
  names.Clear();
  detect = process_->GetValue();
  foregroundOnly = foreground_->GetValue();
  for (long row = 0; row < list_->GetItemCount(); ++row) {
    const wxString name = list_->GetItemText(row, 0);
    if (!name.empty()) names.Add(name);
  }
}

void GestureExclusionDialog::EnableList() {
  list_->Enable(process_->GetValue());
  foreground_->Enable(process_->GetValue());
}

void GestureExclusionDialog::OnProcessCheckBoxClick(wxCommandEvent&) { EnableList(); }

void GestureExclusionDialog::OnProcessListItemActivated(wxListEvent& event) {
  // Only opens the editor; the result arrives in OnProcessListEndLabelEdit.
  list_->EditLabel(event.GetIndex());
  event.Skip();
}

void GestureExclusionDialog::OnProcessListEndLabelEdit(wxListEvent& event) {
  const long row = event.GetIndex();
  const bool last = row == list_->GetItemCount() - 1;
  // Only the new text counts, also for an edit ended with Escape: the
  // blank row stays last and no row stays blank above it.
  const wxString text = event.GetLabel();
  // With rows "a", "b" and blank, emptying row 1 removes it, while typing "c" into row 2 stores it
  // and adds a blank row 3. A new non-empty text for row 0 or 1 needs no code: the event is not
  // vetoed, so the control stores it.
  if (!last) {
    if (text.empty()) {
      event.Veto();
      // The row goes once the edit control has let go of it.
      CallAfter([this, row] {
        // Checked again since the call runs later, when the row count may have changed; the
        // closing blank row must not be deleted.
        if (row < list_->GetItemCount() - 1) list_->DeleteItem(row);
      });
    }
  } else if (!text.empty()) {
    list_->SetItemText(row, text);
    list_->InsertItem(list_->GetItemCount(), wxEmptyString);
  }
  event.Skip();
}

}  // namespace Helvar
