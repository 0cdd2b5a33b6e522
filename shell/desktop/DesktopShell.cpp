/*
 * Forwards each shell request to whichever object carries it out: the launcher and the theme
 * manager through their static instances, the rest through the pointers in parts_. Any of these
 * may be missing, so every forwarded call is guarded and a missing target gives a no-op, false,
 * null, 0 or E_FAIL. Startup brings the pieces up and Shutdown takes them down in exactly the
 * reverse order. Instances are looked up again on each call, since Launcher::Cleanup clears its
 * pointer.
 */
#include "shell/desktop/DesktopShell.h"

#include "helvar/ITheme.h"
#include "helvar/ThemeManager.h"
#include "shell/desktop/Launcher.h"

namespace Helvar {
namespace UI {

void DesktopShell::Startup() {
  if (parts_.zOrder) parts_.zOrder->Initial();
  if (parts_.bubble) parts_.bubble->Initial();
  if (parts_.tray) parts_.tray->Initial();
  Launcher::Initial();
  if (parts_.launcherInput) parts_.launcherInput->Initial();
  ThemeManager::Initial();
}

void DesktopShell::ConfigLauncher(IConfig& config) {
  if (Launcher* launcher = Launcher::GetInstance()) launcher->Config(config);
}

void DesktopShell::SetNotificationPosition(std::int32_t position) {
  if (parts_.bubble) parts_.bubble->SetPosition(position);
}

// Launcher::Cleanup clears the instance at once but leaves the window to be destroyed when idle,
// so launcher queries made after this already get their fallback answers.
void DesktopShell::Shutdown() {
  ThemeManager::Cleanup();
  if (parts_.launcherInput) parts_.launcherInput->Cleanup();
  Launcher::Cleanup();
  if (parts_.tray) parts_.tray->Cleanup();
  if (parts_.bubble) parts_.bubble->Cleanup();
  if (parts_.zOrder) parts_.zOrder->Cleanup();
}

bool DesktopShell::HasThemeManager() { return ThemeManager::GetInstance() != nullptr; }

bool DesktopShell::LoadTheme(const UID& themeId) {
  ThemeManager* themes = ThemeManager::GetInstance();
  return themes && themes->LoadTheme(themeId);
}

Window* DesktopShell::CreateMessageBox(const wchar_t* caption, const wchar_t* text, std::int32_t style) {
  ThemeManager* themes = ThemeManager::GetInstance();
  ITheme* theme = themes ? themes->GetTheme() : nullptr;
  return theme ? theme->CreateMessageBox(nullptr, caption, text, style) : nullptr;
}

bool DesktopShell::LauncherExists() { return Launcher::GetInstance() != nullptr; }

bool DesktopShell::IsLauncherShown() {
  Launcher* launcher = Launcher::GetInstance();
  return launcher && launcher->IsShown();
}

// True while showing or hiding; a launcher at rest is IDLE whether it is shown or not.
bool DesktopShell::IsLauncherAnimating() {
  Launcher* launcher = Launcher::GetInstance();
  return launcher && launcher->GetState() != Launcher::IDLE;
}

void DesktopShell::HideLauncher() {
  // ShowLauncher(false) acts only in the IDLE state, so a request made during a show or hide
  // animation is dropped, not queued.
  if (Launcher* launcher = Launcher::GetInstance()) launcher->ShowLauncher(false);
}

std::int32_t DesktopShell::GetLauncherMode() {
  Launcher* launcher = Launcher::GetInstance();
  // 0 equals Launcher::NONE, so no launcher and no mode yet look the same to the caller.
  return launcher ? launcher->GetMode() : 0;
}

void DesktopShell::UpdateLauncherWindow() {
  // A hidden window gets no paint: no 3D frame is drawn while hidden.
  Launcher* launcher = Launcher::GetInstance();
  // Mode 1 is invalidated even while hidden; modes 2 and 3 only while shown.
  if (launcher && (!launcher->IsRenderMode() || launcher->IsShown())) launcher->InvalidateRect();
}

HLVRESULT DesktopShell::FocusLauncherWindow(Window* window) {
  Launcher* launcher = Launcher::GetInstance();
  return launcher ? launcher->FocusWindow(window) : E_FAIL;
}

HLVRESULT DesktopShell::CaptureLauncherWindow(Window* window) {
  Launcher* launcher = Launcher::GetInstance();
  return launcher ? launcher->CaptureWindow(window) : E_FAIL;
}

wxWindow* DesktopShell::GetLauncherWindow() { return Launcher::GetInstance(); }

HLVRESULT DesktopShell::RunThemeChooser(int& result, UID& selected) {
  // Without a chooser, `result` and `selected` keep the caller's values.
  return parts_.themeChooser ? parts_.themeChooser->Run(result, selected) : E_FAIL;
}

void DesktopShell::CreateOverlay() {
  if (parts_.overlay) parts_.overlay->Create();
}

bool DesktopShell::ShowOverlay(std::int32_t kind) { return parts_.overlay && parts_.overlay->Show(kind); }

void DesktopShell::DestroyOverlay() {
  if (parts_.overlay) parts_.overlay->Destroy();
}

}  // namespace UI
}  // namespace Helvar
