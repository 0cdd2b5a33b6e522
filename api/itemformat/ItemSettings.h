#pragma once
// The values the launcher-item settings dialog edits, and their mapping onto
// an `item` element: read before the dialog runs, written back when the user
// confirms.
#include <cstdint>

#include <wx/string.h>
#include <wx/xml/xml.h>

namespace Helvar {

struct ItemSettings {
  wxString name;
  wxString normal, hover, press;  // icon paths
  std::uint32_t type = 0;         // 0 action, 1 sub-menu, 2 folder
  wxString folderPath;
  std::uint32_t folderExtra = 0;
  std::int32_t actionType = 0;
  wxString actionCommand;
  std::uint32_t actionExtra = 0;
  std::int32_t panelType = 0;  // 0 none, 1 custom text, 2 extension
  wxString panelText;
  wxString panelImage;
};

// The settings an item element holds; icons from the namespace `ns` when it
// is not empty.
ItemSettings ReadItemSettings(const wxXmlNode& item, const wxString& ns);

// Rewrites the element from the settings: what the new type does not use
// (action, sub-menu, folder, panel) is removed. False, with the element
// untouched, when `ns` is not empty and cannot be an element name.
bool WriteItemSettings(const ItemSettings& settings, const wxString& ns, wxXmlNode& item);

}  // namespace Helvar
