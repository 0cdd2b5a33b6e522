#pragma once
// The registered steps of the services above the core; null until they land.
#include "helvar/Core.h"

namespace Helvar::lifecycle {

UIManagerSteps* RegisteredUIManager();
StartupAnimationSteps* RegisteredStartupAnimation();
HotkeyManagerSteps* RegisteredHotkeyManager();

}  // namespace Helvar::lifecycle
