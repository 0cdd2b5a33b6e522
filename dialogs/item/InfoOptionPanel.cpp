/*
 * Builds the information panel's controls row by row and keeps their enabled states in step with
 * its two check boxes. The constructor creates the controls, selects "Custom Text" and then calls
 * EnableOption(false), so the panel opens with just the "Info Panel" box live. After that the
 * event table routes clicks: "Info Panel" goes through EnableOption for the whole group, while
 * "Static Image" switches the picture picker alone. The check boxes themselves hold the state, so
 * nothing is stored beside them.
 */
#include "InfoOptionPanel.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include "PathPicker.h"

namespace Helvar {

// The ids are drawn at start-up and must stay above the event table: statics of one source file
// are initialised in order, and the table's entries read these values.
const long InfoOptionPanel::ID_CHECKBOX_PANEL = wxNewId();
const long InfoOptionPanel::ID_STATICLINE_PANEL = wxNewId();
const long InfoOptionPanel::ID_RADIOBUTTON_DESCRIP = wxNewId();
const long InfoOptionPanel::ID_RADIOBUTTON_EXTENSION = wxNewId();
const long InfoOptionPanel::ID_TEXTCTRL_DESCRIP = wxNewId();
const long InfoOptionPanel::ID_CHECKBOX_IMAGE = wxNewId();
const long InfoOptionPanel::ID_FILEPICKERCTRL_IMAGE = wxNewId();

wxBEGIN_EVENT_TABLE(InfoOptionPanel, wxPanel)
  EVT_CHECKBOX(InfoOptionPanel::ID_CHECKBOX_PANEL, InfoOptionPanel::OnPanelCheckBoxClick)
  EVT_CHECKBOX(InfoOptionPanel::ID_CHECKBOX_IMAGE, InfoOptionPanel::OnImageCheckBoxClick)
wxEND_EVENT_TABLE()

InfoOptionPanel::InfoOptionPanel(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL) {
  auto* root = new wxBoxSizer(wxVERTICAL);

  auto* row1 = new wxBoxSizer(wxHORIZONTAL);
  CheckBoxPanel = new wxCheckBox(this, ID_CHECKBOX_PANEL, _("Info Panel"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_CHECKBOX_PANEL");
  row1->Add(CheckBoxPanel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  StaticLinePanel = new wxStaticLine(this, ID_STATICLINE_PANEL, wxDefaultPosition, wxSize(10, -1),
                                     wxLI_HORIZONTAL, "ID_STATICLINE_PANEL");
  row1->Add(StaticLinePanel, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  root->Add(row1, 0, wxALL | wxEXPAND, 5);

  auto* row2 = new wxBoxSizer(wxHORIZONTAL);
  // wxRB_GROUP starts the group that "Extension", created next without the flag, joins; selecting
  // one clears the other.
  RadioButtonDescrip = new wxRadioButton(this, ID_RADIOBUTTON_DESCRIP, _("Custom Text"), wxDefaultPosition,
                                         wxDefaultSize, wxRB_GROUP, wxDefaultValidator, "ID_RADIOBUTTON_DESCRIP");
  row2->Add(RadioButtonDescrip, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  RadioButtonExtension = new wxRadioButton(this, ID_RADIOBUTTON_EXTENSION, _("Extension"), wxDefaultPosition,
                                           wxDefaultSize, 0, wxDefaultValidator, "ID_RADIOBUTTON_EXTENSION");
  row2->Add(RadioButtonExtension, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  row2->AddStretchSpacer(2);
  root->Add(row2, 0, wxALL | wxEXPAND, 5);

  TextCtrlDescrip = new wxTextCtrl(this, ID_TEXTCTRL_DESCRIP, wxEmptyString, wxDefaultPosition, wxSize(-1, 64),
                                   wxTE_MULTILINE, wxDefaultValidator, "ID_TEXTCTRL_DESCRIP");
  root->Add(TextCtrlDescrip, 0, wxALL | wxEXPAND, 5);

  auto* row4 = new wxBoxSizer(wxHORIZONTAL);
  CheckBoxImage = new wxCheckBox(this, ID_CHECKBOX_IMAGE, _("Static Image"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_CHECKBOX_IMAGE");
  row4->Add(CheckBoxImage, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  FilePickerCtrlImage = new item::PathPicker(this, ID_FILEPICKERCTRL_IMAGE, "ID_FILEPICKERCTRL_IMAGE",
                                             _("Select a background image"), "*.PNG");
  row4->Add(FilePickerCtrlImage, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  root->Add(row4, 0, wxALL | wxEXPAND, 5);

  RadioButtonDescrip->SetValue(true);
  RadioButtonExtension->Disable();
  // Comes after the controls exist, since EnableOption reaches through their pointers.
  EnableOption(false);

  SetSizer(root);
  root->Fit(this);
  root->SetSizeHints(this);
}

void InfoOptionPanel::EnableOption(bool enable) {
  RadioButtonDescrip->Enable(enable);
  TextCtrlDescrip->Enable(enable);
  CheckBoxImage->Enable(enable);
  // The picker needs both boxes: ticking "Info Panel" while "Static Image" is clear gives true &&
  // false, so it stays disabled until the second box is ticked.
  FilePickerCtrlImage->Enable(enable && CheckBoxImage->GetValue());
}

void InfoOptionPanel::OnPanelCheckBoxClick(wxCommandEvent& event) { EnableOption(event.IsChecked()); }

// The box can be clicked only while EnableOption(true) holds, so its own tick alone decides here.
void InfoOptionPanel::OnImageCheckBoxClick(wxCommandEvent& event) {
  FilePickerCtrlImage->Enable(event.IsChecked());
}

}  // namespace Helvar
