#pragma once
// Where a theme's picture lives: names stored in layouts and themes are
// relative to the theme's folder unless they are absolute.
#include <wx/string.h>

#include "helvar/api/hlv1api_export.h"

namespace Helvar {
namespace UI {

// `name` unchanged when absolute: a leading "/", or a stored Windows path
// whose first separator follows its first colon ("C:\x.png"). Otherwise
// its "\" separators become "/" and, when `folder` is not empty, it is
// joined to `folder` with one "/". The working directory is never touched.
HLV1API_EXPORT wxString ResolveThemePath(const wxString& name, const wxString& folder);

}  // namespace UI
}  // namespace Helvar
