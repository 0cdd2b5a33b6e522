#pragma once
// The process's crash signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT,
// SIGSYS). On the first crash the handler starts the crash helper, which
// reports the process from outside; then the process ends by the signal's
// default action. Threads that crash meanwhile wait for that end.
#include <string>

namespace hlv::platform::crash {

// Installs the handlers and gives the calling thread an alternate stack.
// `helperPath` is the helper executable, `folder` the absolute folder the
// report goes to. Installing again replaces both. False when a handler could
// not be installed.
bool InstallCrashSignals(const std::string& helperPath, const std::string& folder);

// Puts back the handlers that were in place before the install.
void RemoveCrashSignals();

// Installs the handlers again after foreign code (a plug-in) may have replaced
// them. Does nothing when they are not installed.
void ReassertCrashSignals();

}  // namespace hlv::platform::crash
