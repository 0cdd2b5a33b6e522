/*
 * Looks up entry points in a libEGL opened on the first call; answers null without the library.
 */
#include "platform/egl/tests/SystemEgl.h"

#include <dlfcn.h>

#include <cstdlib>

namespace hlv::platform::testing {

void* SystemEglProcAddress(const char* name) {
  using GetProcAddress = void* (*)(const char*);
  static const GetProcAddress getProcAddress = [] {
    // The 0 leaves a value already in the environment alone.
    setenv("LP_NUM_THREADS", "2", 0);
    void* library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    return library ? reinterpret_cast<GetProcAddress>(dlsym(library, "eglGetProcAddress")) : nullptr;
  }();
  return getProcAddress && name ? getProcAddress(name) : nullptr;
}

}  // namespace hlv::platform::testing
