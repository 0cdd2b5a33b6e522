// What runs while the library is loaded: libcurl's process-wide state is
// set up before any caller can make a handle and torn down at unload.
#include "helvar/api/CurlEasy.h"

namespace {

__attribute__((constructor)) void LoadLibrary() { Helvar::Network::cUrlEasy::Initial(); }

__attribute__((destructor)) void UnloadLibrary() { Helvar::Network::cUrlEasy::Cleanup(); }

}  // namespace
