// The launcher as the host program and the host services reach it.
#include "helvar/DesktopShell.h"

#include "shell/desktop/Launcher.h"

namespace Helvar {

// Locking is a static setting, so the LOCKED bit can be set while no launcher exists; SHOWN needs
// an instance.
std::uint32_t GetLauncherState() {
  std::uint32_t state = UI::Launcher::IsLockingMode() ? std::uint32_t{LAUNCHER_STATE::LOCKED} : 0u;
  UI::Launcher* launcher = UI::Launcher::GetInstance();
  if (launcher && launcher->IsShown()) state |= LAUNCHER_STATE::SHOWN;
  return state;
}

// S_OK only says that a launcher was there to ask.
HLVRESULT ShowLauncher(bool show) {
  UI::Launcher* launcher = UI::Launcher::GetInstance();
  if (!launcher) return E_FAIL;
  launcher->ShowLauncher(show);
  return S_OK;
}

wxWindow* GetLauncherWindow() { return UI::Launcher::GetInstance(); }

// False both when there is no launcher and when the launcher refuses the space.
bool RequestLauncherSpace(const UI::Rect& wanted) {
  UI::Launcher* launcher = UI::Launcher::GetInstance();
  return launcher && launcher->RequestDisplaySpace(wanted);
}

// Null without a launcher, so callers must test the result.
UI::Window* GetLauncherRootWindow() {
  UI::Launcher* launcher = UI::Launcher::GetInstance();
  return launcher ? launcher->GetRootWindow() : nullptr;
}

}  // namespace Helvar
