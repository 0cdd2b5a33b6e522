/*
 * Turns a variadic log call into a va_list for the shared logger's MessageV, fixing the tag.
 */
#include "shell/engine/EngineLog.h"

#include <cstdarg>

namespace Helvar {
namespace UI {

void EngineLog(LOG::LEVEL level, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  Log::GetInstance().MessageV(level, Log::TAG_CORE, format, args);
  va_end(args);
}

}  // namespace UI
}  // namespace Helvar
