#pragma once
// The desktop shell as the UI manager reaches it: the launcher and the
// theme manager it owns, and the parts other folders provide. UI thread
// only.
#include "helvar/ui/ShellSteps.h"
#include "shell/desktop/ShellParts.h"

namespace Helvar {
namespace UI {

class DesktopShell final : public ShellSteps {
 public:
  explicit DesktopShell(const ShellParts& parts) : parts_(parts) {}

  void Startup() override;
  void ConfigLauncher(IConfig& config) override;
  void SetNotificationPosition(std::int32_t position) override;
  void Shutdown() override;

  bool HasThemeManager() override;
  bool LoadTheme(const UID& themeId) override;
  Window* CreateMessageBox(const wchar_t* caption, const wchar_t* text, std::int32_t style) override;

  bool LauncherExists() override;
  bool IsLauncherShown() override;
  bool IsLauncherAnimating() override;
  void HideLauncher() override;
  std::int32_t GetLauncherMode() override;
  void UpdateLauncherWindow() override;
  wxWindow* GetLauncherWindow() override;
  // The 3D scene's input routing comes with the 3D launcher: until then no
  // window of it takes the focus or the capture.
  HLVRESULT FocusLauncherWindow(Window* window) override;
  HLVRESULT CaptureLauncherWindow(Window* window) override;

  HLVRESULT RunThemeChooser(int& result, UID& selected) override;

  void CreateOverlay() override;
  bool ShowOverlay(std::int32_t kind) override;
  void DestroyOverlay() override;

 private:
  ShellParts parts_;
};

}  // namespace UI
}  // namespace Helvar
