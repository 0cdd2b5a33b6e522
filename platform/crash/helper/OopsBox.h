#pragma once
// Tells the user that the program stopped and where the report went.
#include <string>

namespace hlv::platform::crash {

// Shows the translated "Oops!" box and returns when the user closes it.
// Catalogs are looked up in the program folder's "Locales". Does nothing
// without an X display.
void ShowOopsBox(const char* programPath, const std::string& programFolder);

}  // namespace hlv::platform::crash
