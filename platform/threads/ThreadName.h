#pragma once
// Names the calling thread for debuggers, `ps -L` and /proc/PID/task/TID/comm.
namespace hlv::platform {

// The kernel keeps 15 characters; a longer name is cut to them.
void SetThreadName(const char* name);

}  // namespace hlv::platform
