#pragma once
// An alternate signal stack for the calling thread, so that the crash handler
// still runs when the thread's own stack is exhausted.

namespace hlv::platform::crash {

// Gives the calling thread its own alternate signal stack unless it has one;
// the stack is released when the thread ends. False when no stack could be
// mapped (the handler then runs on the thread's stack).
bool PrepareThreadStack();

}  // namespace hlv::platform::crash
