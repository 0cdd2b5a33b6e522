#pragma once
// What the toolkit asks of the desktop shell: the UI manager its bubble,
// tray icon, launcher, theme manager, theme chooser and overlay; windows of
// the 3D launcher its focus and capture; tooltips the launcher's window.
// The shell registers one set with UIManager::SetShellSteps before the core
// starts; the toolkit never includes the shell. Without a registered set
// every step does what the toolkit does for a missing collaborator
// (nothing, false, null or E_FAIL).
#include <cstdint>

#include "helvar/IConfig.h"
#include "helvar/Result.h"
#include "helvar/Uid.h"

class wxWindow;

namespace Helvar {
namespace UI {

class Window;

class ShellSteps {
 public:
  // Bubble, tray icon, launcher and theme manager, in that order; their
  // results are the shell's business.
  virtual void Startup() = 0;
  // The launcher's own settings, when it exists.
  virtual void ConfigLauncher(IConfig& config) = 0;
  // The bubble's corner, when it exists.
  virtual void SetNotificationPosition(std::int32_t position) = 0;
  // Theme manager, launcher, tray icon and bubble, in that order; then the
  // launcher's z-order anchors.
  virtual void Shutdown() = 0;

  virtual bool HasThemeManager() = 0;
  // False without a theme manager or when the theme cannot be made or take
  // the layout; HLV_ID_NULL asks for the first registered theme.
  virtual bool LoadTheme(const UID& themeId) = 0;
  // The current theme's message box with one reference for the caller;
  // null without a theme.
  virtual Window* CreateMessageBox(const wchar_t* caption, const wchar_t* text, std::int32_t style) = 0;

  virtual bool LauncherExists() = 0;
  virtual bool IsLauncherShown() = 0;
  // True while the show or hide animation runs.
  virtual bool IsLauncherAnimating() = 0;
  virtual void HideLauncher() = 0;
  // 1 is the 2D launcher, 2 and 3 the 3D ones; 0 without a launcher.
  virtual std::int32_t GetLauncherMode() = 0;
  // Renders one launcher frame now (3D modes, every animation tick).
  virtual void UpdateLauncherWindow() = 0;
  // The launcher's toolkit window (borrowed), or null. Tooltips of the 3D
  // launcher's views appear on it.
  virtual wxWindow* GetLauncherWindow() = 0;
  // The keyboard focus and the mouse capture among the windows of the
  // launcher's 3D scene (null releases the capture).
  virtual HLVRESULT FocusLauncherWindow(Window* window) = 0;
  virtual HLVRESULT CaptureLauncherWindow(Window* window) = 0;

  // Runs the theme chooser modally: E_FAIL when it cannot be made, else
  // S_OK with the button id it ended with and the theme selected then
  // (HLV_ID_NULL when none).
  virtual HLVRESULT RunThemeChooser(int& result, UID& selected) = 0;

  // The splash, warning and informing overlay. Create is called once by the
  // manager's constructor; Show is false without an overlay.
  virtual void CreateOverlay() = 0;
  virtual bool ShowOverlay(std::int32_t kind) = 0;
  virtual void DestroyOverlay() = 0;

 protected:
  ~ShellSteps() = default;
};

// The registered set (borrowed), or null; UIManager::SetShellSteps sets it.
ShellSteps* GetShellSteps();
void SetShellSteps(ShellSteps* steps);

}  // namespace UI
}  // namespace Helvar
