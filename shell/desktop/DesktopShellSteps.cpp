// The shell as the program runs it: the parts of the other shell folders
// are joined here.
#include "helvar/DesktopShell.h"

#include "shell/desktop/DesktopShell.h"
#include "shell/desktop/Launcher.h"

namespace Helvar {

UI::ShellSteps& DesktopShellSteps() {
  static UI::DesktopShell shell{UI::ShellParts{}};
  return shell;
}

std::uint32_t GetLauncherState() {
  std::uint32_t state = UI::Launcher::IsLockingMode() ? std::uint32_t{LAUNCHER_STATE::LOCKED} : 0u;
  UI::Launcher* launcher = UI::Launcher::GetInstance();
  if (launcher && launcher->IsShown()) state |= LAUNCHER_STATE::SHOWN;
  return state;
}

HLVRESULT ShowLauncher(bool show) {
  UI::Launcher* launcher = UI::Launcher::GetInstance();
  if (!launcher) return E_FAIL;
  launcher->ShowLauncher(show);
  return S_OK;
}

wxWindow* GetLauncherWindow() { return UI::Launcher::GetInstance(); }

}  // namespace Helvar
