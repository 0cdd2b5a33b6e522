#pragma once
// Telling a regular file from what only has a file's name (a named pipe, a
// device, a folder) without opening it: opening a pipe waits for a writer,
// and opening a device may act on it.
#include <string>

namespace hlv::platform {

// True when something exists at `path` (links followed) and it is not a
// regular file. False for a regular file and for nothing at all.
bool IsNonRegularFile(const std::string& path);

}  // namespace hlv::platform
