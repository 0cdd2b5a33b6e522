#pragma once
// The tray icon's link to the running program: the launcher, "core.xml",
// the UI manager's overlay and theme box, and the hotkey manager.
#include "shell/tray/TrayLink.h"

namespace Helvar {
namespace UI {

class ShellTrayLink final : public TrayLink {
 public:
  bool HasLauncher() override;
  bool IsLauncherShown() override;
  bool IsLauncherAnimating() override;
  void ShowLauncher() override;
  void HideLauncher() override;
  void CloseLauncher() override;
  wxWindow* LauncherWindow() override;
  bool IsLocked() override;
  void EnterLockMode(bool lock) override;
  IConfig* CoreConfig() override;
  bool SaveCoreConfig() override;
  void ShowInforming() override;
  void ShowThemeBox() override;
  bool HotkeysEnabled(bool& enabled) override;
  void EnableHotkeys(bool on) override;
};

}  // namespace UI
}  // namespace Helvar
