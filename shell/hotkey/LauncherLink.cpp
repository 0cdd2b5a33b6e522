/*
 * Forwards the manager's and the hook and touch services' launcher calls to static functions of
 * the launcher class, unchanged.
 */
#include "shell/hotkey/LauncherLink.h"

#include "shell/desktop/Launcher.h"

namespace Helvar::LauncherLink {

wxWindow* Window() { return UI::Launcher::GetInstance(); }

bool QueueShow(IEventHandler* handler) { return UI::Launcher::QueueLauncherShow(handler); }

HLVRESULT HandleShowEvent(Event& event) { return UI::Launcher::OnLauncherShowEvent(event); }

}  // namespace Helvar::LauncherLink
