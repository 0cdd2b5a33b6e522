#pragma once
// The engine's log lines, all under the core's tag.
#include "helvar/Log.h"

namespace Helvar {
namespace UI {

void EngineLog(LOG::LEVEL level, const wchar_t* format, ...);

}  // namespace UI
}  // namespace Helvar
