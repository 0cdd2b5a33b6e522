#pragma once
// Where the running program and a second start meet: the folder of the
// single-instance socket and lock.
#include <string>

namespace hlv::platform {

// $XDG_RUNTIME_DIR when it is set (the session's private folder); else a
// folder of ours under /tmp, created 0700 when missing. The /tmp folder is
// refused unless it is a real folder (no link) owned by this user and
// closed to everybody else, because anyone could have made it first.
bool InstanceFolder(std::string& folder, std::string& error);

}  // namespace hlv::platform
