#pragma once
// The desktop file manager's properties window for a file.
#include <string>

namespace hlv::platform {

// Asks the session's file manager (D-Bus org.freedesktop.FileManager1) to
// show the properties of `path`, waiting at most 5 s for its answer. False
// without a session bus, without a file manager or when it refuses.
bool ShowFileProperties(const std::string& path);

}  // namespace hlv::platform
