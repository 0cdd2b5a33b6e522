#pragma once
// The information panel of a sub-menu item: whether there is one, custom
// text or the extension's own content, the text, and an optional picture.
// The item dialog reads and writes the controls directly.
#include <wx/panel.h>

class wxCheckBox;
class wxRadioButton;
class wxStaticLine;
class wxTextCtrl;

namespace Helvar {

namespace item {
class PathPicker;
}

class InfoOptionPanel : public wxPanel {
 public:
  // Everything under "Info Panel" starts disabled; the panel window itself
  // always takes wxID_ANY and the default place and size.
  InfoOptionPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);

  // "Custom Text", the text and "Static Image"; the picker only while
  // "Static Image" is ticked. "Extension" is never enabled here.
  void EnableOption(bool enable);

  static const long ID_CHECKBOX_PANEL;
  static const long ID_STATICLINE_PANEL;
  static const long ID_RADIOBUTTON_DESCRIP;
  static const long ID_RADIOBUTTON_EXTENSION;
  static const long ID_TEXTCTRL_DESCRIP;
  static const long ID_CHECKBOX_IMAGE;
  static const long ID_FILEPICKERCTRL_IMAGE;

  // Owned by the panel as its child windows.
  wxCheckBox* CheckBoxPanel;
  wxStaticLine* StaticLinePanel;
  wxRadioButton* RadioButtonDescrip;
  wxRadioButton* RadioButtonExtension;
  wxTextCtrl* TextCtrlDescrip;
  wxCheckBox* CheckBoxImage;
  item::PathPicker* FilePickerCtrlImage;

 private:
  void OnPanelCheckBoxClick(wxCommandEvent& event);
  void OnImageCheckBoxClick(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Helvar
