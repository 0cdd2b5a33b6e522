#pragma once
// Facts about the running process and the user's session folders.
#include <cstdint>
#include <string>

namespace hlv::platform {

// The folder of the running executable (/proc/self/exe), without a trailing
// separator; empty when it cannot be read.
std::string ExecutableFolder();

// Milliseconds of CLOCK_MONOTONIC, wrapping at 2^32 like a tick counter.
std::uint32_t MonotonicTickMs();

// $XDG_CONFIG_HOME/autostart, or $HOME/.config/autostart when the variable
// is unset, empty or not absolute; empty when neither is known.
std::string AutostartFolder();

}  // namespace hlv::platform
