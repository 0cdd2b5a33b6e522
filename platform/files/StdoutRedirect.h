#pragma once
#include <string>

namespace hlv::platform {

// Sends standard output (fd 1 and stdout) to `path`, truncated, line
// buffered. The file is opened first: on failure standard output stays
// where it was and false is returned with the reason in `error`.
bool RedirectStdout(const std::string& path, std::string& error);

}  // namespace hlv::platform
