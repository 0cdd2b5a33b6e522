/*
 * Passes log messages and object traces on to the core, and hands out the versions and names of
 * the core and the host. The variadic and the va_list log functions end in the same call, so both
 * log alike.
 */
#include "helvar/Core.h"
#include "helvar/ModuleContext.h"
#include "helvar/api/Hlv1API.h"

using namespace Helvar;

void HlvLogMessage(LOG::LEVEL level, const wchar_t* tag, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  Log::GetInstance().MessageV(level, tag, format, args);
  va_end(args);
}

void HlvLogMessageV(LOG::LEVEL level, const wchar_t* tag, const wchar_t* format, va_list args) {
  Log::GetInstance().MessageV(level, tag, format, args);
}

void HlvTraceObject(MODULE* module, const UID& id, std::int32_t delta) { ModuleContext::TraceObject(module, id, delta); }

VERSION* HlvVerCodeCore(VERSION* out) {
  // A null pointer is allowed: nothing is written and null comes back.
  if (out) *out = CORE_VER_REV;
  return out;
}

const wchar_t* HlvVerNameCore() { return CORE_VER_NAME; }
const wchar_t* HlvGetCoreName() { return CORE_STR_NAME; }

VERSION* HlvVerCodeHost(VERSION* out) {
  if (out) *out = HOST_VER_REV;
  return out;
}

const wchar_t* HlvVerNameHost() { return HOST_VER_NAME; }
const wchar_t* HlvGetHostName() { return HOST_STR_NAME; }
