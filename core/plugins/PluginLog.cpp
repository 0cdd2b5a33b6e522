/*
 * Hands printf-style arguments on to the shared log as a va_list.
 */
#include "PluginLog.h"

#include <cstdarg>

namespace Helvar::plugins {

void PluginLog(LOG::LEVEL level, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  Log::INSTANCE.MessageV(level, Log::TAG_CORE, format, args);
  va_end(args);
}

}  // namespace Helvar::plugins
