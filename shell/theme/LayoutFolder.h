#pragma once
// Where the theme manager keeps the launcher layout.
#include <wx/string.h>

namespace Helvar {

// The program folder, or the folder set for a test; empty without the
// utilities.
wxString LayoutFolder();

// Tests point the layout at a temporary folder; empty restores the program
// folder.
void SetLayoutFolderForTesting(const wxString& folder);

}  // namespace Helvar
