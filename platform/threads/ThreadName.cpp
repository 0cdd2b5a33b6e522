#include "platform/threads/ThreadName.h"

#include <pthread.h>

#include <string>

namespace hlv::platform {

void SetThreadName(const char* name) {
  // pthread_setname_np refuses a name longer than the kernel's 15 characters
  // instead of cutting it.
  const std::string cut = std::string(name).substr(0, 15);
  pthread_setname_np(pthread_self(), cut.c_str());
}

}  // namespace hlv::platform
