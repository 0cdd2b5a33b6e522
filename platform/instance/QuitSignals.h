#pragma once
// SIGTERM, SIGINT and SIGHUP as requests to end the program normally: the
// handler only writes the signal's number into a pipe, and a descriptor
// watch on the UI thread's GLib main context reads it and calls back there,
// where ending the main loop and cleaning up is safe.
#include <functional>
#include <string>

namespace hlv::platform {

class QuitSignals {
 public:
  // Called on the UI thread with the signal's number.
  using Handler = std::function<void(int signal)>;

  // Replaces the three signals' handlers until Uninstall. One set per
  // process: a second Install replaces the handler only.
  static bool Install(Handler handler, std::string& error);
  // Puts the previous handlers back and closes the pipe.
  static void Uninstall();
};

}  // namespace hlv::platform
