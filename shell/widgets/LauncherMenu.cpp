/*
 * Builds the launcher's context menu on the stack, ticks its check items from the host's current
 * state, and turns the chosen entry into calls on that host.
 */
#include "shell/widgets/LauncherMenu.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "shell/preference/PreferenceLink.h"
#include "shell/widgets/LauncherWidgetHost.h"

namespace Helvar {
namespace UI {

namespace {

void RunCommand(LauncherWidgetHost& host, wxCommandEvent& event) {
  switch (event.GetId()) {
    case ID_LAUNCHER_ON_TOP:
      // The toolkit has already flipped the mark, so this is the new state: at level 1000 the item
      // opens checked, and choosing it passes false.
      host.SetAlwaysOnTop(event.IsChecked());
      break;
    case ID_LAUNCHER_LOCK:
      host.EnterLockMode(event.IsChecked());
      break;
    case ID_LAUNCHER_PREFERENCE:
      OpenPreferences(&host.LauncherWindow(), 0);
      host.HideLauncher();
      break;
    case ID_LAUNCHER_EXIT:
      host.CloseLauncher();
      break;
    default:
      // Leaves an id not handled here to the next handler in line.
      event.Skip();
  }
}

}  // namespace

void RunLauncherMenu(LauncherWidgetHost& host) {
  wxMenu menu;
  menu.AppendCheckItem(ID_LAUNCHER_ON_TOP, _("Always on &Top"));
  menu.AppendCheckItem(ID_LAUNCHER_LOCK, _("&Lock Launcher"));
  menu.AppendSeparator();
  menu.Append(ID_LAUNCHER_PREFERENCE, _("&Preference"));
  menu.AppendSeparator();
  menu.Append(ID_LAUNCHER_EXIT, _("&Exit"));
  menu.Check(ID_LAUNCHER_ON_TOP, host.GetOrderZ() != 0);
  menu.Check(ID_LAUNCHER_LOCK, host.IsLocked());
  // The menu sees its commands before the launcher's window does.
  menu.Bind(wxEVT_MENU, [&host](wxCommandEvent& event) { RunCommand(host, event); });
  // Blocks until the menu closes, which keeps the local menu and the captured host reference valid
  // while a command runs.
  host.LauncherWindow().PopupMenu(&menu);
}

}  // namespace UI
}  // namespace Helvar
