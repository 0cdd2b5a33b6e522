// The crash helper: started by a crashing process's signal handler, it
// reports that process from outside, tells the user, and exits so that the
// process can end.
#include <cstdio>
#include <cstdlib>

#include "platform/crash/CrashCommandLine.h"
#include "platform/crash/helper/CrashReport.h"
#include "platform/crash/helper/OopsBox.h"

int main(int argc, char** argv) {
  using namespace hlv::platform::crash;
  const std::optional<CrashFacts> facts = CrashCommandLine::Parse(argc, argv);
  if (!facts) {
    std::fprintf(stderr, "%s: started without a crash to report\n", argv[0]);
    return 2;
  }
  // Symbols come from this machine only; a crash report never waits on the network.
  unsetenv("DEBUGINFOD_URLS");
  const bool written = WriteCrashReport(*facts);
  if (!written) std::fprintf(stderr, "%s: the crash report is incomplete\n", argv[0]);
  ShowOopsBox(argv[0], facts->folder);
  return written ? 0 : 1;
}
