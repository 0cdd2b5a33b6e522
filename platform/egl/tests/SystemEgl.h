#pragma once
// The system's libEGL for tests that do not start the core: eglGetProcAddress
// from "libEGL.so.1", loaded once. Also pins llvmpipe to two threads.
namespace hlv::platform::testing {

void* SystemEglProcAddress(const char* name);

}  // namespace hlv::platform::testing
