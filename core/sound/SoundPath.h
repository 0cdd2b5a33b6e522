#pragma once
// Where a stored sound path points: an absolute path as it is, anything
// else inside the program folder, with Windows separators read as "/".
#include <wx/string.h>

namespace Helvar {

wxString ResolveSoundPath(const wxString& programFolder, const wxString& path);

}  // namespace Helvar
