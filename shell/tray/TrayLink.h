#pragma once
// What the tray icon needs of the launcher, the core's settings and the UI
// manager. The shell installs a link while the launcher lives; tests put a
// recording one in its place. Without a link every command does nothing.
// UI thread only.
class wxWindow;

namespace Helvar {

class IConfig;

namespace UI {

class TrayLink {
 public:
  virtual bool HasLauncher() = 0;
  virtual bool IsLauncherShown() = 0;
  // True while the show or hide animation runs.
  virtual bool IsLauncherAnimating() = 0;
  // The launcher's own show path (its Show(true)).
  virtual void ShowLauncher() = 0;
  virtual void HideLauncher() = 0;
  // A close that asks the user first.
  virtual void CloseLauncher() = 0;
  // Borrowed; the parent of the preferences frame. Null without a launcher.
  virtual wxWindow* LauncherWindow() = 0;
  virtual bool IsLocked() = 0;
  virtual void EnterLockMode(bool lock) = 0;
  // "core.xml", borrowed; null while the core has none.
  virtual IConfig* CoreConfig() = 0;
  // Stores "core.xml"; a failure is logged as a warning naming the file.
  virtual bool SaveCoreConfig() = 0;
  virtual void ShowInforming() = 0;
  virtual void ShowThemeBox() = 0;
  // False without a hotkey manager; else true with its state in `enabled`.
  virtual bool HotkeysEnabled(bool& enabled) = 0;
  // The hotkey and the gestures on or off, when a hotkey manager exists.
  virtual void EnableHotkeys(bool on) = 0;

  // Borrowed; null while none is installed.
  static TrayLink* Get();
  static void Set(TrayLink* link);

 protected:
  ~TrayLink() = default;
};

}  // namespace UI
}  // namespace Helvar
