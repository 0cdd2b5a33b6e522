#pragma once
// Scheduling priority of threads that work ahead of need.
namespace hlv::platform {

// Lowers the calling thread to the lowest priority, so that it runs on
// time the other threads of the machine leave over. It cannot be raised
// again without privileges. A refusal leaves the priority as it was.
void LowerCurrentThreadPriority();

}  // namespace hlv::platform
