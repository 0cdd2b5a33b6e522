#pragma once
// Which menu an item opens beside its own menu, by the item's type: a list
// of its "menu" element (1), a folder (2), or one of the built-in menus
// (0x1000001 settings, 0x1000002 options, 0x1000003 plug-ins, 0x1000004
// help). Launcher items open the settings menu, list rows the other
// built-in ones. UI thread only.
#include <cstdint>

#include <wx/string.h>

#include "helvar/ui/Geometry.h"

class wxXmlNode;

namespace Helvar {
namespace UI {
class MenuBase;
}  // namespace UI
}  // namespace Helvar

namespace zaq {

bool OpensFromLauncher(std::uint32_t type);
bool OpensFromList(std::uint32_t type);

// A hidden menu under `owner` for an item of `type`: `menu` is the item's
// "menu" element (taken over), `folder` and `extra` its folder path and
// flags. One reference, the caller's; null for a type that opens nothing or
// when the menu could not be made.
Helvar::UI::MenuBase* CreateSubMenu(Helvar::UI::MenuBase* owner, std::uint32_t type, wxXmlNode* menu,
                                    const wxString& folder, std::uint32_t extra);

// Shows an item's sub-menu with its vertical middle at `point`, or
// dismisses it.
void OpenSubMenu(Helvar::UI::MenuBase& menu, const Helvar::UI::Point& point);
void CloseSubMenu(Helvar::UI::MenuBase& menu);

// The information panel of the launcher menu at the root of `menu`'s chain
// of parents describes an item; nothing when the root is no launcher menu.
void ShowInfoPanelOf(Helvar::UI::MenuBase& menu, const wxString& name, wxXmlNode* panel);

}  // namespace zaq
