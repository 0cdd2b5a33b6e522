/*
 * Edits an action as a pair: a number and a command string. SetValue loads the pair into the
 * controls and GetValue reads it back, and both depend on the same order of five radio buttons,
 * numbered 1 to 5, with 0 meaning no action. The action check box decides whether the option
 * controls can be used. The command field is read-only, so the user fills it through the detail
 * button, which picks a prompt to suit the selected radio button.
 */
#include "helvar/dialogs/ActionOptionPanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include "helvar/Resources.h"
#include "helvar/dialogs/Prompts.h"
#include "platform/window/ToolkitScale.h"

namespace Helvar {

// The ids are drawn during static initialisation, in order of definition. They must stay above the
// event table, which copies their values when it is built in its turn.
const long ActionOptionPanel::ID_CHECKBOX_ACTION = wxNewId();
const long ActionOptionPanel::ID_STATICLINE_MENU = wxNewId();
const long ActionOptionPanel::ID_RADIOBUTTON_PROGRAM = wxNewId();
const long ActionOptionPanel::ID_RADIOBUTTON_FILE = wxNewId();
const long ActionOptionPanel::ID_RADIOBUTTON_FOLDER = wxNewId();
const long ActionOptionPanel::ID_RADIOBUTTON_URL = wxNewId();
const long ActionOptionPanel::ID_RADIOBUTTON_COMMAND = wxNewId();
const long ActionOptionPanel::ID_RADIOBUTTON_EXTENSION = wxNewId();
const long ActionOptionPanel::ID_TEXTCTRL_COMMAND = wxNewId();
const long ActionOptionPanel::ID_BUTTON_DETAIL = wxNewId();
const long ActionOptionPanel::ID_CHECKBOX_CONFIRM = wxNewId();
const long ActionOptionPanel::ID_CHECKBOX_KEEP = wxNewId();

wxBEGIN_EVENT_TABLE(ActionOptionPanel, wxPanel)
  EVT_CHECKBOX(ActionOptionPanel::ID_CHECKBOX_ACTION, ActionOptionPanel::OnActionCheckBoxClick)
  EVT_BUTTON(ActionOptionPanel::ID_BUTTON_DETAIL, ActionOptionPanel::OnDetailButtonClick)
wxEND_EVENT_TABLE()

namespace {

// Passes the style through so that the first button of a set can carry wxRB_GROUP. An empty tip
// leaves the button without a tooltip.
wxRadioButton* Kind(wxWindow* parent, long id, const wxString& name, const wxString& label, const wxString& tip,
                    long style = 0) {
  auto* button = new wxRadioButton(parent, id, label, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator,
                                   name);
  if (!tip.empty()) button->SetToolTip(tip);
  return button;
}

}  // namespace

ActionOptionPanel::ActionOptionPanel(wxWindow* parent, bool showFlags)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "wxID_ANY") {
  auto* main = new wxBoxSizer(wxVERTICAL);

  auto* row1 = new wxBoxSizer(wxHORIZONTAL);
  CheckBoxAction = new wxCheckBox(this, ID_CHECKBOX_ACTION, _("Action"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "ID_CHECKBOX_ACTION");
  row1->Add(CheckBoxAction, 0, wxALL | wxALIGN_CENTER, 5);
  StaticLineMenu = new wxStaticLine(this, ID_STATICLINE_MENU, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                    "ID_STATICLINE_MENU");
  row1->Add(StaticLineMenu, 1, wxALL | wxALIGN_CENTER, 5);
  main->Add(row1, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);

  auto* row2 = new wxBoxSizer(wxHORIZONTAL);
  // wxRB_GROUP starts the group, and the radio buttons created after it without that style join
  // it. Creating them in another order, or putting another group between them, would change which
  // buttons exclude each other.
  RadioButtonProgram = Kind(this, ID_RADIOBUTTON_PROGRAM, "ID_RADIOBUTTON_PROGRAM", _("Program"),
                            _("Execute an existed program."), wxRB_GROUP);
  RadioButtonFile = Kind(this, ID_RADIOBUTTON_FILE, "ID_RADIOBUTTON_FILE", _("File"),
                         _("Open a file with associated program."));
  RadioButtonFolder = Kind(this, ID_RADIOBUTTON_FOLDER, "ID_RADIOBUTTON_FOLDER", _("Folder"),
                           _("Open a folder in exlporer."));
  RadioButtonURL = Kind(this, ID_RADIOBUTTON_URL, "ID_RADIOBUTTON_URL", _("URL"),
                        _("Open a web, file or e-mail address. "));
  RadioButtonCommand = Kind(this, ID_RADIOBUTTON_COMMAND, "ID_RADIOBUTTON_COMMAND", _("Command"),
                            _("Run a command or program with parameters."));
  RadioButtonExtension = Kind(this, ID_RADIOBUTTON_EXTENSION, "ID_RADIOBUTTON_EXTENSION", _("Extension"), "");
  for (wxRadioButton* kind : {RadioButtonProgram, RadioButtonFile, RadioButtonFolder, RadioButtonURL,
                              RadioButtonCommand})
    row2->Add(kind, 0, wxALL | wxALIGN_CENTER, 5);
  row2->Add(RadioButtonExtension, 1, wxALL | wxALIGN_CENTER, 5);
  main->Add(row2, 0, wxLEFT | wxRIGHT, 5);

  auto* row3 = new wxBoxSizer(wxHORIZONTAL);
  // Read-only stops typing but not ChangeValue, through which SetValue and the detail button write
  // the text.
  TextCtrlCommand = new wxTextCtrl(this, ID_TEXTCTRL_COMMAND, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_READONLY, wxDefaultValidator, "ID_TEXTCTRL_COMMAND");
  hlv::platform::KeepFieldAsTallAsItsText(*TextCtrlCommand);
  row3->Add(TextCtrlCommand, 1, wxALL | wxALIGN_CENTER, 5);
  // The size follows the display scale and the casts drop fractions: at a factor of 1.5 the button
  // is 39 by 34, from 39 and 34.5.
  ButtonDetail = new wxButton(this, ID_BUTTON_DETAIL, "...", wxDefaultPosition,
                              wxSize(static_cast<int>(26 * HLV_FACTOR_SCALE), static_cast<int>(23 * HLV_FACTOR_SCALE)),
                              wxBU_EXACTFIT,
                              wxDefaultValidator, "ID_BUTTON_DETAIL");
  row3->Add(ButtonDetail, 0, wxALL | wxALIGN_CENTER, 5);
  main->Add(row3, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 5);

  auto* row4 = new wxBoxSizer(wxHORIZONTAL);
  CheckBoxConfirm = new wxCheckBox(this, ID_CHECKBOX_CONFIRM, _("Confirm before action"), wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_CONFIRM");
  row4->Add(CheckBoxConfirm, 1, wxALL | wxALIGN_CENTER, 5);
  CheckBoxKeep = new wxCheckBox(this, ID_CHECKBOX_KEEP, _("Keep launcher after action"), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_KEEP");
  row4->Add(CheckBoxKeep, 0, wxALL | wxALIGN_CENTER, 5);
  main->Add(row4, 0, wxALL | wxEXPAND, 5);

  // A kind is selected from the start, so ticking the action box on a fresh panel already gives a
  // valid type, 1.
  RadioButtonProgram->SetValue(true);
  RadioButtonExtension->Disable();
  // Visibility is settled before the Fit below, because sizers leave hidden windows out of the
  // size they compute.
  CheckBoxConfirm->Show(showFlags);
  CheckBoxKeep->Show(showFlags);
  // Matches the action check box, which starts unticked.
  EnableOption(false);

  // The panel owns the sizer from here on, and the nested rows go with it.
  SetSizer(main);
  main->Fit(this);
  main->SetSizeHints(this);
}

ActionOptionPanel::~ActionOptionPanel() = default;

// The command is handed back even when the action is off, so the text survives a round trip with
// type 0. Otherwise the type is the selected button's position plus one: Folder is at index 2 and
// gives 3.
void ActionOptionPanel::GetValue(std::int32_t& type, wxString& command) {
  command = TextCtrlCommand->GetValue();
  type = 0;
  if (!CheckBoxAction->GetValue()) return;
  const wxRadioButton* kinds[] = {RadioButtonProgram, RadioButtonFile, RadioButtonFolder, RadioButtonURL,
                                  RadioButtonCommand};
  for (int i = 0; i < 5; ++i) {
    if (kinds[i]->GetValue()) {
      type = i + 1;
      return;
    }
  }
}

// Type 3 selects kinds[2], Folder. Type 0 unticks the action and leaves the radio selection as it
// was. Other values outside 1 to 5 also leave the selection alone, but tick the action box.
void ActionOptionPanel::SetValue(std::int32_t type, const wxString& command) {
  wxRadioButton* kinds[] = {RadioButtonProgram, RadioButtonFile, RadioButtonFolder, RadioButtonURL,
                            RadioButtonCommand};
  if (type >= 1 && type <= 5) kinds[type - 1]->SetValue(true);
  CheckBoxAction->SetValue(type != 0);
  // ChangeValue sends no text event, unlike wxTextCtrl::SetValue.
  TextCtrlCommand->ChangeValue(command);
  // Setting a check box from code sends no click event, so OnActionCheckBoxClick does not run and
  // the options must be switched here.
  EnableOption(type != 0);
}

// The Extension button is left out and so keeps the disabled state the constructor gave it. The
// command field is not switched either, as it is read-only in both states. The list type is
// spelled out because the pointers have different classes and no common type would be deduced.
void ActionOptionPanel::EnableOption(bool enable) {
  for (wxWindow* option : std::initializer_list<wxWindow*>{RadioButtonProgram, RadioButtonFile, RadioButtonFolder,
                                                           RadioButtonURL, RadioButtonCommand, ButtonDetail,
                                                           CheckBoxConfirm, CheckBoxKeep})
    option->Enable(enable);
}

// Gives the translated label of the selected kind when the action is on and the command is empty,
// and an empty string when nothing is missing. Spaces count as a command, since the text is not
// trimmed.
wxString ActionOptionPanel::KindMissingItsPath() const {
  if (!CheckBoxAction->GetValue() || !TextCtrlCommand->GetValue().empty()) return wxString();
  for (const wxRadioButton* kind : {RadioButtonProgram, RadioButtonFile, RadioButtonFolder, RadioButtonURL,
                                    RadioButtonCommand})
    if (kind->GetValue()) return kind->GetLabel();
  return wxString();
}

void ActionOptionPanel::OnActionCheckBoxClick(wxCommandEvent& event) { EnableOption(event.IsChecked()); }

// Each branch asks in the way its kind needs, and all share the last line, so the field changes on
// wxID_OK alone. The URL and command prompts start from the current text, while the file and
// folder prompts start with an empty answer.
void ActionOptionPanel::OnDetailButtonClick(wxCommandEvent&) {
  DialogPrompts& prompts = CurrentDialogPrompts();
  wxString answer;
  int button = wxID_CANCEL;
  if (RadioButtonProgram->GetValue()) {
    FileQuestion question;
    // A wildcard is a chain of description and pattern pairs joined by "|". The two pairs are
    // translated separately, so each translation must keep its own inner "|".
    question.wildcard = _("Programs (*.EXE;*.PIF;*.COM;*.BAT;*.CMD)|*.EXE;*.PIF;*.COM;*.BAT;*.CMD") + "|" +
                        _("All files (*.*)|*.*");
    question.style = wxFD_OPEN;
    button = prompts.AskFile(this, question, answer);
  } else if (RadioButtonFile->GetValue()) {
    FileQuestion question;
    question.wildcard = _("All files (*.*)|*.*");
    question.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    button = prompts.AskFile(this, question, answer);
  } else if (RadioButtonFolder->GetValue()) {
    button = prompts.AskFolder(this, wxString(), answer);
  } else if (RadioButtonURL->GetValue()) {
    answer = TextCtrlCommand->GetValue();
    // This prefix goes into the prompt's answer, not the field, so cancelling leaves the field
    // empty.
    if (answer.empty()) answer = "http://";
    button = prompts.AskText(this, {_("Please input a url with http:/file:/mailto: prefix."), _("URL"), false}, answer);
  } else if (RadioButtonCommand->GetValue()) {
    answer = TextCtrlCommand->GetValue();
    button = prompts.AskText(this, {_("Please input a shell command"), _("Action Command"), true}, answer);
  } else {
    return;
  }
  if (button == wxID_OK) TextCtrlCommand->ChangeValue(answer);
}

}  // namespace Helvar
