#pragma once
// What the launcher's two widgets and its context menu ask of the launcher.
// The launcher implements it; tests record it. UI thread only.
class wxWindow;

namespace Helvar {
namespace UI {

class LauncherWidgetHost {
 public:
  // Neither the show nor the hide animation runs.
  virtual bool IsIdle() = 0;
  virtual void HideLauncher() = 0;
  // The launcher's toolkit window, the context menu's parent. Borrowed.
  virtual wxWindow& LauncherWindow() = 0;
  // The launcher's z level; 0 is not on top.
  virtual int GetOrderZ() = 0;
  // On: back to the home position at level 1000. Off: level 0, staying
  // where it is.
  virtual void SetAlwaysOnTop(bool on) = 0;
  virtual bool IsLocked() = 0;
  virtual void EnterLockMode(bool lock) = 0;
  // A close that asks the user first.
  virtual void CloseLauncher() = 0;

 protected:
  ~LauncherWidgetHost() = default;
};

}  // namespace UI
}  // namespace Helvar
