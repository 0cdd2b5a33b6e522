#pragma once
// The process's crash filter. Once installed, a crash on any thread (a fatal
// signal, or an exception nobody caught) leaves "_mini_dump.dmp" and
// "_call_stack.log" in the program folder, shows the "Oops!" box, and then
// ends the process by the crash's own signal.
#include <wx/string.h>

#include "helvar/helvar_export.h"

namespace Helvar {

class HELVAR_EXPORT CrashReporter {
 public:
  // `programFolder` is absolute; the crash helper is started from it and the
  // report files land in it. Gives the calling (UI) thread its alternate
  // signal stack. Installing again moves the report to the new folder.
  // False when the handlers could not all be installed.
  static bool Install(const wxString& programFolder);

  // Puts back the signal and terminate handlers that were there before.
  static void Remove();

  // Installs the signal and terminate handlers again; foreign code (a
  // plug-in just loaded) may have replaced them. Does nothing when not
  // installed.
  static void ReassertHandlers();

  // Every thread the framework starts calls this first, so that the crash
  // handler still runs when that thread's stack overflows. False when no
  // alternate stack could be set up.
  static bool PrepareThread();
};

}  // namespace Helvar
