#pragma once
// The start-up pass over the plug-in folder that applies what could not be
// changed while modules were loaded: sibling "<name>.swap" replacements,
// shipped "config.xml" files, "MODULE_DELETED" removals and the staged
// installations under ".swap".
#include <wx/string.h>

namespace Helvar::plugins {

// `configs` is the program's "Configs" folder (shipped configurations stay
// where they are when it is empty).
void UpdatePluginFolder(const wxString& plugins, const wxString& configs);

}  // namespace Helvar::plugins
