/*
 * Passes each tick on; the manager decides what follows.
 */
#include "shell/hotkey/ProcessDetectTimer.h"

#include "helvar/HotkeyManager.h"

namespace Helvar {

void ProcessDetectTimer::Notify() { manager_.CheckProcesses(); }

}  // namespace Helvar
