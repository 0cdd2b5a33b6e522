#pragma once
// The panel that sets what a launcher item does: whether it acts at all,
// the kind of action, its target or command line and, where the owner shows
// them, the confirm and keep-open flags. The item dialog embeds it, and
// plug-ins get one through PrivateCreateActionOptionPanel for actions of
// their own: its public members are their interface. The controls are the
// state; the panel keeps nothing else.
#include <cstdint>

#include <wx/panel.h>

#include "helvar/helvar_export.h"

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticLine;
class wxTextCtrl;

namespace Helvar {

class HELVAR_EXPORT ActionOptionPanel : public wxPanel {
 public:
  // Every option starts disabled with "Action" cleared and "Program" set;
  // `showFlags` false hides the two flag boxes (they still exist and may
  // be set and read).
  ActionOptionPanel(wxWindow* parent, bool showFlags);
  ~ActionOptionPanel() override;

  // type: 0 while "Action" is cleared, else 1 to 5 for the first set of
  // Program, File, Folder, URL, Command (0 when none is); command: the
  // field's text in every case.
  virtual void GetValue(std::int32_t& type, wxString& command);
  // 1 to 5 sets the matching kind (other values leave the kinds as they
  // are); "Action" becomes (type != 0), the field gets `command`, and the
  // options are enabled to match.
  virtual void SetValue(std::int32_t type, const wxString& command);
  // The five kinds, "..." and the flag boxes together; "Extension" stays
  // disabled and the command field is left alone.
  void EnableOption(bool enable);
  // The label of the chosen kind while "Action" is set, that kind needs the
  // field (every kind but Extension) and the field is still empty; else
  // empty.
  wxString KindMissingItsPath() const;

  static const long ID_CHECKBOX_ACTION;
  static const long ID_STATICLINE_MENU;
  static const long ID_RADIOBUTTON_PROGRAM;
  static const long ID_RADIOBUTTON_FILE;
  static const long ID_RADIOBUTTON_FOLDER;
  static const long ID_RADIOBUTTON_URL;
  static const long ID_RADIOBUTTON_COMMAND;
  static const long ID_RADIOBUTTON_EXTENSION;
  static const long ID_TEXTCTRL_COMMAND;
  static const long ID_BUTTON_DETAIL;
  static const long ID_CHECKBOX_CONFIRM;
  static const long ID_CHECKBOX_KEEP;

  // Owned by the panel as its child windows.
  wxCheckBox* CheckBoxAction;
  wxStaticLine* StaticLineMenu;
  wxRadioButton* RadioButtonProgram;
  wxRadioButton* RadioButtonFile;
  wxRadioButton* RadioButtonFolder;
  wxRadioButton* RadioButtonURL;
  wxRadioButton* RadioButtonCommand;
  wxRadioButton* RadioButtonExtension;
  wxTextCtrl* TextCtrlCommand;
  wxButton* ButtonDetail;
  wxCheckBox* CheckBoxConfirm;  // action flag 1
  wxCheckBox* CheckBoxKeep;     // action flag 2

 private:
  void OnActionCheckBoxClick(wxCommandEvent& event);
  void OnDetailButtonClick(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
