#pragma once
// The toolkit makes some of its process-wide state on first use, without a
// lock. Threads of ours that decode pictures or format numbers through the
// toolkit must find it made: made by two threads at once, it is released
// twice, and the process asserts or crashes.

namespace Helvar {

// UI thread, before it starts threads that may use the toolkit (the task
// pool's workers, the picture reader). Makes the toolkit's current UI
// locale, which its PNG reader asks for with each picture. Cheap after the
// first call.
void PrepareToolkitForThreads();

}  // namespace Helvar
