#pragma once
// The process's std::terminate handler: it tells the logger which exception
// was left uncaught, then aborts, so the crash signals report the rest.

namespace hlv::platform::crash {

// Receives the exception's demangled type name (or "<none>" when terminate
// was called without an exception) and its what() text (empty when it has
// none). Called on the terminating thread.
using TerminateLogger = void (*)(const char* typeName, const char* what);

void InstallTerminateHandler(TerminateLogger logger);
// Puts back the handler that was in place before the install.
void RemoveTerminateHandler();
// Installs the handler again after foreign code may have replaced it. Does
// nothing when it is not installed.
void ReassertTerminateHandler();

}  // namespace hlv::platform::crash
