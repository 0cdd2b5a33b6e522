#include "platform/threads/ThreadPriority.h"

#include <sys/resource.h>

#include "platform/threads/ThreadId.h"

namespace hlv::platform {

void LowerCurrentThreadPriority() {
  // On Linux the nice value belongs to the thread named by its id, not to
  // the whole process.
  setpriority(PRIO_PROCESS, static_cast<id_t>(CurrentThreadId()), 19);
}

}  // namespace hlv::platform
