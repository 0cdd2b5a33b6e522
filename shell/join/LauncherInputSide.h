#pragma once
// The launcher's input side in the running program: its menu and close
// widgets with the context menu, and the repair of its stacking band before
// each show. Made after the launcher, ended before it. UI thread only.
#include <memory>

#include <wx/event.h>

#include "shell/desktop/Launcher.h"
#include "shell/desktop/ShellParts.h"
#include "shell/widgets/LauncherWidget.h"
#include "shell/widgets/LauncherWidgetHost.h"

namespace Helvar {
namespace UI {

class LauncherInputSide final : public ShellPart, public LauncherInput, public LauncherWidgetHost {
 public:
  // Makes the widgets and joins them to the launcher; false without one.
  bool Initial() override;
  void Cleanup() override;

  bool StackingLost() override;
  void RepairStacking() override;
  void ShowWidgets(const Rect& window, bool touchFriendly) override;
  void HideWidgets() override;

  bool IsIdle() override;
  void HideLauncher() override;
  wxWindow& LauncherWindow() override;
  int GetOrderZ() override;
  void SetAlwaysOnTop(bool on) override;
  bool IsLocked() override;
  void EnterLockMode(bool lock) override;
  void CloseLauncher() override;

  // Borrowed; null outside Initial and Cleanup.
  LauncherWidgets* GetWidgets() const { return widgets_.get(); }

 private:
  std::unique_ptr<LauncherWidgets> widgets_;
  // Holds the widgets' build that Initial leaves to the event loop; going
  // with this side, it takes the build along.
  wxEvtHandler buildLater_;
};

}  // namespace UI
}  // namespace Helvar
