/*
 * Lets the user choose one picture file for each of three states and hands the choices back as
 * plain paths. The constructor builds three labelled pickers, a note about leaving one blank, and
 * the OK and Cancel buttons. SetIconPath fills the pickers before the dialog runs, and GetIconPath
 * reads them after it has ended. Position ties the parts together: 0, 1 and 2 mean normal, hover
 * and press in the row table, in pickers_ and in the caller's arrays.
 */
#include "IconPickerDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "PathPicker.h"

namespace Helvar {

const long IconPickerDialog::ID_STATICTEXT_NORMAL = wxNewId();
const long IconPickerDialog::ID_FILEPICKERCTRL_NORMAL = wxNewId();
const long IconPickerDialog::ID_STATICTEXT_HOVER = wxNewId();
const long IconPickerDialog::ID_FILEPICKERCTRL_HOVER = wxNewId();
const long IconPickerDialog::ID_STATICTEXT_PRESS = wxNewId();
const long IconPickerDialog::ID_FILEPICKERCTRL_PRESS = wxNewId();
const long IconPickerDialog::ID_STATICTEXT4 = wxNewId();
const long IconPickerDialog::ID_STATICLINE1 = wxNewId();

IconPickerDialog::IconPickerDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Icon Picker"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  // Every picture format the loaders read; the chooser matches either case.
  const wxString wildcard = "Image files (PNG/JPG/BMP/ICO)|*.PNG;*.JPG;*.BMP;*.ICO";
  // Row order is state order. Swapping the first two entries would make the picker labelled Hover
  // deliver index 0, the normal path.
  const struct {
    long labelId;
    const char* labelName;
    wxString label;
    long pickerId;
    const char* pickerName;
    wxString message;
  } rows[] = {
      {ID_STATICTEXT_NORMAL, "ID_STATICTEXT_NORMAL", _("Normal:"), ID_FILEPICKERCTRL_NORMAL,
       "ID_FILEPICKERCTRL_NORMAL", _("Select an icon")},
      {ID_STATICTEXT_HOVER, "ID_STATICTEXT_HOVER", _("Hover:"), ID_FILEPICKERCTRL_HOVER, "ID_FILEPICKERCTRL_HOVER",
       _("Select the hover icon")},
      {ID_STATICTEXT_PRESS, "ID_STATICTEXT_PRESS", _("Press:"), ID_FILEPICKERCTRL_PRESS, "ID_FILEPICKERCTRL_PRESS",
       _("Select the press icon")},
  };
  auto* root = new wxBoxSizer(wxVERTICAL);
  // Dialog units follow the dialog's font, so the gaps grow with the text.
  const int border = ConvertDialogToPixels(wxSize(5, 0)).GetWidth();
  for (int state = 0; state < 3; ++state) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, rows[state].labelId, rows[state].label, wxDefaultPosition, wxDefaultSize, 0,
                              rows[state].labelName),
             1, wxALL | wxALIGN_CENTER_VERTICAL, border);
    pickers_[state] =
        new item::PathPicker(this, rows[state].pickerId, rows[state].pickerName, rows[state].message, wildcard);
    row->Add(pickers_[state], 7, wxALL | wxALIGN_CENTER_VERTICAL, border);
    root->Add(row, 0, wxEXPAND);
  }
  root->Add(new wxStaticText(this, ID_STATICTEXT4, _("* Leave 'Press' icon blank to use same icon as Hover state."),
                             wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT4"),
            0, wxALL | wxEXPAND, 10);
  root->Add(new wxStaticLine(this, ID_STATICLINE1, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                             "ID_STATICLINE1"),
            0, wxALL | wxEXPAND, 5);
  auto* buttons = new wxStdDialogButtonSizer();
  // wxDialog itself answers these two standard ids by closing, so no event table is needed.
  // Realize has to follow both AddButton calls, because it arranges the buttons it was given.
  buttons->AddButton(new wxButton(this, wxID_OK));
  buttons->AddButton(new wxButton(this, wxID_CANCEL));
  buttons->Realize();
  root->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  SetSizer(root);
  root->Fit(this);
  root->SetSizeHints(this);
  CentreOnParent(wxBOTH);
}

void IconPickerDialog::SetIconPath(const wxString (&paths)[3]) {
  for (int state = 0; state < 3; ++state) pickers_[state]->SetPath(paths[state]);
}

// Reads the pickers as they stand, even after a Cancel, so the caller must check ShowModal's
// result before using the paths.
void IconPickerDialog::GetIconPath(wxString (&paths)[3]) const {
  for (int state = 0; state < 3; ++state) paths[state] = pickers_[state]->GetPath();
}

}  // namespace Helvar
