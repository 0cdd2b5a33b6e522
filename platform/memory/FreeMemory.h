#pragma once
// Memory the process has freed but the allocator still holds.
namespace hlv::platform {

// Gives the pages of freed heap memory back to the system (every thread's
// heap, not only the caller's), so that scratch memory of a finished piece
// of work no longer counts against the process. The memory stays usable:
// a later allocation takes fresh pages. Costs a walk of the free lists.
void ReturnFreedMemory();

}  // namespace hlv::platform
