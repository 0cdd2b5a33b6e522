/*
 * Joins the two halves of the platform layer's crash handling, the fatal signals and the terminate
 * handler, and sends the details of an uncaught exception to the log.
 */
#include "CrashReporter.h"

#include "helvar/Log.h"
#include "platform/Names.h"
#include "platform/crash/AltStack.h"
#include "platform/crash/CrashSignals.h"
#include "platform/crash/Terminate.h"

namespace Helvar {

namespace {

void LogUncaughtException(const char* typeName, const char* what) {
  // An exception without text gets a message that ends after its type. `what` is read here, so it
  // must not be null.
  if (*what == '\0') {
    Log::GetInstance().Message(LOG::ERROR, Log::TAG_CORE, L"Uncaught exception of type '%hs'.", typeName);
  } else {
    Log::GetInstance().Message(LOG::ERROR, Log::TAG_CORE, L"Uncaught exception of type '%hs': %hs", typeName, what);
  }
}

}  // namespace

bool CrashReporter::Install(const wxString& programFolder) {
  const std::string folder = programFolder.ToStdString(wxConvUTF8);
  const std::string helper = folder + "/" + wxString(hlv::platform::names::kCrashHelperExecutable).ToStdString(wxConvUTF8);
  hlv::platform::crash::InstallTerminateHandler(LogUncaughtException);
  // The signal step alone decides the result; the terminate step has already run when this returns
  // false.
  return hlv::platform::crash::InstallCrashSignals(helper, folder);
}

void CrashReporter::Remove() {
  hlv::platform::crash::RemoveCrashSignals();
  hlv::platform::crash::RemoveTerminateHandler();
}

void CrashReporter::ReassertHandlers() {
  hlv::platform::crash::ReassertCrashSignals();
  hlv::platform::crash::ReassertTerminateHandler();
}

bool CrashReporter::PrepareThread() { return hlv::platform::crash::PrepareThreadStack(); }

}  // namespace Helvar
