/*
 * Answers the tray icon's questions and carries out its commands by looking up the launcher, the
 * core, the UI manager or the hotkey manager at each call. No pointer is kept, so these objects
 * may come and go between calls. Where a looked-up object is absent, a question gives false or
 * null and a command does nothing. The two lock calls go to the launcher's static functions and
 * need no instance.
 */
#include "shell/join/ShellTrayLink.h"

#include "helvar/Core.h"
#include "helvar/HotkeyManager.h"
#include "helvar/ui/UIManager.h"
#include "shell/desktop/Launcher.h"

namespace Helvar {
namespace UI {

bool ShellTrayLink::HasLauncher() { return Launcher::GetInstance() != nullptr; }

bool ShellTrayLink::IsLauncherShown() {
  Launcher* launcher = Launcher::GetInstance();
  return launcher && launcher->IsShown();
}

bool ShellTrayLink::IsLauncherAnimating() {
  Launcher* launcher = Launcher::GetInstance();
  // Showing and hiding both count, as does any other state but IDLE.
  return launcher && launcher->GetState() != Launcher::IDLE;
}

void ShellTrayLink::ShowLauncher() {
  if (Launcher* launcher = Launcher::GetInstance()) launcher->Show(true);
}

void ShellTrayLink::HideLauncher() {
  // Hides only an idle launcher.
  if (Launcher* launcher = Launcher::GetInstance()) launcher->ShowLauncher(false);
}

void ShellTrayLink::CloseLauncher() {
  if (Launcher* launcher = Launcher::GetInstance()) launcher->Close(false);
}

wxWindow* ShellTrayLink::LauncherWindow() { return Launcher::GetInstance(); }

bool ShellTrayLink::IsLocked() { return Launcher::IsLockingMode(); }

void ShellTrayLink::EnterLockMode(bool lock) { Launcher::EnterLockMode(lock); }

IConfig* ShellTrayLink::CoreConfig() {
  Core* core = Core::GetInstance();
  return core ? core->GetConfig() : nullptr;
}

bool ShellTrayLink::SaveCoreConfig() {
  Core* core = Core::GetInstance();
  // False means either that there is no core or that the save failed.
  return core && core->SaveConfig();
}

void ShellTrayLink::ShowInforming() {
  if (UIManager* manager = UIManager::GetInstance()) manager->ShowInforming();
}

void ShellTrayLink::ShowThemeBox() {
  if (UIManager* manager = UIManager::GetInstance()) manager->ShowThemeBox();
}

// The result tells whether there is a hotkey manager, not whether hotkeys are on. On false
// `enabled` keeps the caller's value.
bool ShellTrayLink::HotkeysEnabled(bool& enabled) {
  HotkeyManager* hotkeys = HotkeyManager::GetInstance();
  if (!hotkeys) return false;
  enabled = hotkeys->IsEnabled();
  return true;
}

void ShellTrayLink::EnableHotkeys(bool on) {
  if (HotkeyManager* hotkeys = HotkeyManager::GetInstance()) hotkeys->Enable(on);
}

}  // namespace UI
}  // namespace Helvar
