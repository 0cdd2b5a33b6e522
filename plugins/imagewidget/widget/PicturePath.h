#pragma once
// Where a stored picture path points: a relative path ("\" separators
// allowed) is looked for in the plug-in's folder, then in the program
// folder; an absolute one is taken as it is.
#include <wx/string.h>

namespace ImageWidget {

// The file to open; the path as given (separators made "/") when no folder
// holds it.
wxString ResolvePicturePath(const wxString& path);

}  // namespace ImageWidget
