#pragma once
// The desktop shell for the host program and the host services: its steps
// for UIManager::SetShellSteps, and the launcher window as they see it.
// UI thread only.
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "helvar/Result.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Geometry.h"
#include "helvar/ui/PicturesAhead.h"

class wxWindow;

namespace Helvar {

namespace UI {
class ShellSteps;
class Window;
}

// The process's one set of shell steps (with every part the shell has).
HELVAR_EXPORT UI::ShellSteps& DesktopShellSteps();

// The pictures the shell shows first (the launcher's cursors and widgets,
// the program's icon) in `programFolder`, in the order it shows them, for
// UI::PicturesAhead: the shell takes them there.
HELVAR_EXPORT std::vector<UI::PicturesAhead::Reading> ShellPicturesToRead(const wxString& programFolder);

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
