#pragma once
// The icon shop's "Custom...": any picture file for each of an item's three
// states. It only edits three paths; the shop loads and previews them.
#include <wx/dialog.h>

namespace Helvar {

namespace item {
class PathPicker;
}

class IconPickerDialog : public wxDialog {
 public:
  explicit IconPickerDialog(wxWindow* parent);

  // Normal, hover, press.
  void SetIconPath(const wxString (&paths)[3]);
  void GetIconPath(wxString (&paths)[3]) const;

  static const long ID_STATICTEXT_NORMAL;
  static const long ID_FILEPICKERCTRL_NORMAL;
  static const long ID_STATICTEXT_HOVER;
  static const long ID_FILEPICKERCTRL_HOVER;
  static const long ID_STATICTEXT_PRESS;
  static const long ID_FILEPICKERCTRL_PRESS;
  static const long ID_STATICTEXT4;
  static const long ID_STATICLINE1;

 private:
  item::PathPicker* pickers_[3];  // owned by the dialog as its children
};

}  // namespace Helvar
