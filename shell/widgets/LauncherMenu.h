#pragma once
// The launcher's context menu (on top, lock, preferences, exit), opened
// from the menu widget. UI thread only.
namespace Helvar {
namespace UI {

class LauncherWidgetHost;

// The menu's command ids.
enum LauncherMenuId : int {
  ID_LAUNCHER_ON_TOP = 1004,
  ID_LAUNCHER_LOCK = 1005,
  ID_LAUNCHER_PREFERENCE = 1006,
  ID_LAUNCHER_EXIT = 1007,
};

// Pops the menu up on the launcher's window at the mouse and runs the
// chosen command; returns once the menu has closed. The caller keeps
// `host` (and whatever called this) alive across the nested loop.
void RunLauncherMenu(LauncherWidgetHost& host);

}  // namespace UI
}  // namespace Helvar
