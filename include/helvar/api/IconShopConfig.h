#pragma once
// The description of an icon set that whoever opens the launcher-item
// settings dialog (for an item, ItemBase::GetIconInfo) fills and keeps
// alive while the dialog and its icon shop run; they only read it.
#include <wx/string.h>

#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {

struct IconShopConfig {
  wxString name;    // shown as the root of the folder tree, in angle brackets
  wxString path;    // the base folder; relative icon paths resolve against it
  wxString folder;  // the icon folder relative to `path`, ending in a separator
  UI::Bitmap background[3];  // the item's normal, hover and press backgrounds
  UI::Bitmap icon[3];        // the default icons for an item without paths
  UI::Size size{0, 0};       // the box every loaded icon is shrunk into
  UI::Point offset{0, 0};    // the icon's offset from the background's centre
  bool disabled = false;     // list icons in their grey form
};

}  // namespace Helvar
