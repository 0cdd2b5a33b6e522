// Until the launcher window exists in this library there is no hotkey owner
// and no show request.
#include "shell/hotkey/LauncherLink.h"

namespace Helvar::LauncherLink {

wxWindow* Window() { return nullptr; }

bool QueueShow(IEventHandler*) { return false; }

HLVRESULT HandleShowEvent(Event&) { return 1; }

}  // namespace Helvar::LauncherLink
