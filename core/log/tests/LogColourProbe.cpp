// Writes one line per level so a test can look at the bytes a terminal or a
// pipe receives.
#include "helvar/Log.h"

int main() {
  using Helvar::Log;
  namespace LOG = Helvar::LOG;
  Log::INSTANCE.SetLogLevel(LOG::VERBOSE);
  Log::INSTANCE.Message(LOG::ERROR, L"probe", L"error");
  Log::INSTANCE.Message(LOG::WARNING, L"probe", L"warning");
  Log::INSTANCE.Message(LOG::INFORMATION, L"probe", L"information");
  Log::INSTANCE.Message(LOG::DEBUG, L"probe", L"debug");
  Log::INSTANCE.Message(LOG::VERBOSE, L"probe", L"verbose");
  return 0;
}
