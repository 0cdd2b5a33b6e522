#include "src/fs/fs_req_wrap.h"

#include "src/binding_method.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<size_t> live_requests{0};

// `new FSReqWrap()` needs nothing from native code: the object script gets
// is the plain one V8 made for the call.
void ConstructRequest(CefRefPtr<CefV8Value>, const CefV8ValueList&, CefRefPtr<CefV8Value>&,
                      CefString&) {}

}  // namespace

FSReqWrap::FSReqWrap(uv_loop_t* loop, const char* syscall, std::string dest, FsResult result,
                     CefRefPtr<CefV8Value> object)
    : loop_(loop),
      syscall_(syscall),
      dest_(std::move(dest)),
      result_(result),
      context_(CefV8Context::GetCurrentContext()),
      object_(object) {
  // A zeroed request is one uv_fs_req_cleanup may clean whether or not
  // libuv ever saw it.
  std::memset(&req_, 0, sizeof req_);
  live_requests.fetch_add(1, std::memory_order_relaxed);
}

FSReqWrap::~FSReqWrap() {
  uv_fs_req_cleanup(&req_);
  live_requests.fetch_sub(1, std::memory_order_relaxed);
}

size_t FSReqWrap::LiveCount() { return live_requests.load(std::memory_order_relaxed); }

CefRefPtr<CefV8Value> CreateFSReqWrapClass() {
  return MakeFunction("Constructor", Binding<ConstructRequest>());
}
