#pragma once
// The plug-in road's log lines, all under the core's tag, and the guard
// around every call into plug-in code.
#include <exception>

#include "helvar/Log.h"

namespace Helvar::plugins {

// `format` as Log::Message takes it.
void PluginLog(LOG::LEVEL level, const wchar_t* format, ...);

// Runs `call` (code of a plug-in module). An exception must not unwind
// through the core: it is logged with `what` and `failure` is returned.
template <class Result, class Call>
Result Guarded(const wchar_t* what, Result failure, Call&& call) noexcept {
  try {
    return call();
  } catch (const std::exception& error) {
    PluginLog(LOG::ERROR, L"Plug-in call %s threw: %hs", what, error.what());
  } catch (...) {
    PluginLog(LOG::ERROR, L"Plug-in call %s threw an exception.", what);
  }
  return failure;
}

}  // namespace Helvar::plugins
