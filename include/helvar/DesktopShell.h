#pragma once
// The desktop shell for the host program and the host services: its steps
// for UIManager::SetShellSteps, and the launcher window as they see it.
// UI thread only.
#include <cstdint>

#include <wx/string.h>

#include "helvar/Result.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Geometry.h"

class wxWindow;

namespace Helvar {

namespace UI {
class ShellSteps;
class Window;
}

// The process's one set of shell steps (with every part the shell has).
HELVAR_EXPORT UI::ShellSteps& DesktopShellSteps();

// Starts reading the pictures the shell shows first (the launcher's cursors
// and widgets, the program's icon) from `programFolder` on a thread of its
// own, before the shell starts; one not read by the time it is shown is
// read there, as without this.
HELVAR_EXPORT void ReadShellPicturesAhead(const wxString& programFolder);
// Leaves unread what the reader has not begun, waits for the picture in its
// hands and frees what nobody took.
HELVAR_EXPORT void DropShellPicturesAhead();

namespace LAUNCHER_STATE {
enum FLAG : std::uint32_t { SHOWN = 1, LOCKED = 2 };
}
// LAUNCHER_STATE flags; 0 without a launcher.
HELVAR_EXPORT std::uint32_t GetLauncherState();
// Shows the launcher, or hides it when no animation runs. E_FAIL without
// a launcher, else S_OK.
HELVAR_EXPORT HLVRESULT ShowLauncher(bool show);
// The launcher's toolkit window (borrowed; its Close asks the user and
// shuts the framework down), or null.
HELVAR_EXPORT wxWindow* GetLauncherWindow();
// Slides the launcher's scene so that `wanted` is on screen; false without
// a launcher or while it is hiding, hidden or not yet set up.
HELVAR_EXPORT bool RequestLauncherSpace(const UI::Rect& wanted);
// The launcher's root window (borrowed), or null.
HELVAR_EXPORT UI::Window* GetLauncherRootWindow();

}  // namespace Helvar
