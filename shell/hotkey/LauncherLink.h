#pragma once
// What the hotkey manager uses of the launcher window.
#include "helvar/Event.h"

class wxWindow;

namespace Helvar::LauncherLink {

// The launcher window (the hotkey's owner), null when there is none.
wxWindow* Window();
// Queues the launcher's show request to `handler`; any thread.
bool QueueShow(IEventHandler* handler);
// The launcher's answer to a show request on the UI thread: it shows a
// hidden launcher and leaves a shown one as it is.
HLVRESULT HandleShowEvent(Event& event);

}  // namespace Helvar::LauncherLink
