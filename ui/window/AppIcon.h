#pragma once
#include <wx/icon.h>

#include "helvar/ui/PicturesAhead.h"

namespace Helvar {
namespace UI {

// The program's icon, loaded once ("Images/icon/app.png" in the program
// folder); a plain drawn mark while the picture is missing. Owned by the
// function; UI thread.
const wxIcon& AppIcon();

// The PNG picture at `path` as an icon of the desktop's default icon size;
// an invalid icon when it does not load. UI thread.
wxIcon LoadAppIcon(const wxString& path);

// The icon's picture in `programFolder` for PicturesAhead: its path and its
// reading at the desktop's default icon size. UI thread.
PicturesAhead::Reading AppIconAhead(const wxString& programFolder);

}  // namespace UI
}  // namespace Helvar
