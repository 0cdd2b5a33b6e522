#include "NoRender.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>
#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<int> refusals{0};

}  // namespace

// Takes the place of the library's query in the test binary (linked in
// with the first NoRender a test makes).
extern "C" Bool XRenderQueryExtension(Display* display, int* event_base, int* error_base) {
  using Query = Bool (*)(Display*, int*, int*);
  static const auto next = reinterpret_cast<Query>(dlsym(RTLD_NEXT, "XRenderQueryExtension"));
  return refusals > 0 ? False : next(display, event_base, error_base);
}

namespace hlv::platform::testing {

NoRender::NoRender() { ++refusals; }
NoRender::~NoRender() { --refusals; }

}  // namespace hlv::platform::testing
