#pragma once
#include <wx/icon.h>

namespace Helvar {
namespace UI {

// The program's icon, loaded once ("Images/icon/app.png" in the program
// folder); a plain drawn mark while the picture is missing. Owned by the
// function; UI thread.
const wxIcon& AppIcon();

}  // namespace UI
}  // namespace Helvar
