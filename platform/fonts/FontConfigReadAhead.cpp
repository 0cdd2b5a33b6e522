#include "platform/fonts/FontConfigReadAhead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

#include "platform/threads/ThreadName.h"

namespace hlv::platform {

FontConfigReadAhead::FontConfigReadAhead() {
  try {
    reader_ = std::thread([] {
      SetThreadName("FontConfigRead");
      // Loads the configuration and makes it current. Should that fail, none
      // is current and the first font question reads again, as it would have.
      FcInit();
    });
  } catch (const std::system_error&) {
  }
}

FontConfigReadAhead::~FontConfigReadAhead() { Wait(); }

void FontConfigReadAhead::Wait() {
  if (reader_.joinable()) reader_.join();
}

}  // namespace hlv::platform
