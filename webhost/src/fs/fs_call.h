// One file operation, described once and run on either road: synchronously
// on the renderer thread's default loop, or asynchronously through the loop
// thread when the caller passed a request object.
#pragma once

#include "cef/cef_v8.h"
#include "src/fs/fs_req_wrap.h"

#include <uv.h>

#include <cstddef>
#include <functional>
#include <string>

// Starts the libuv call on loop with req: synchronously when done is null,
// else with done as the completion. Owns copies of every argument (paths,
// numbers, counted references to the bytes) so it may run after the binding
// function returned.
using FsStart = std::function<int(uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done)>;

struct FsCall {
  FsCall(const char* syscall_word, FsResult result_shape)
      : syscall(syscall_word), result(result_shape) {}

  const char* syscall;
  FsResult result;
  FsStart start;
  // The path named in a synchronous error (empty: none).
  std::string path;
  // The second path of rename, link and symlink.
  std::string dest;
  bool has_dest = false;
  // A path argument held U+0000: the call is refused, not started.
  bool refused = false;
  // Bytes the operation reads or writes, held until an asynchronous request
  // is destroyed.
  CefRefPtr<CefBase> data;
};

// Runs call: asynchronously when arguments[request_index] is an object (the
// request object, returned at once), else synchronously (result or thrown
// message). Renderer thread, after every argument check has passed.
void RunFsCall(FsCall call, const CefV8ValueList& arguments, size_t request_index,
               CefRefPtr<CefV8Value>& retval, CefString& exception);
