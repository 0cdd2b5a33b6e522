#include "ui/font/SystemFontsAhead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

#include "helvar/ui/Font.h"

namespace Helvar::UI {

namespace {

// Joined by the font engine's start, or at the latest when the library is
// unloaded (a program that ended before its framework started).
struct Reader {
  std::thread thread;
  ~Reader() {
    if (thread.joinable()) thread.join();
  }
};

Reader& TheReader() {
  static Reader reader;
  return reader;
}

}  // namespace

void ReadSystemFontsAhead() {
  if (TheReader().thread.joinable()) return;
  try {
    TheReader().thread = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // Without a thread the font engine reads the configuration itself.
  }
}

void AwaitSystemFontsAhead() {
  if (TheReader().thread.joinable()) TheReader().thread.join();
}

}  // namespace Helvar::UI
