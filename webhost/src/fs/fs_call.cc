/*
 * Runs a described file operation on one of two roads. RunFsCall picks the road by whether a
 * request object was passed; RunSync blocks and reports through retval or exception, while
 * RunAsync wraps the call in an FSReqWrap and hands it to PostFsRequest.
 */
#include "src/fs/fs_call.h"

#include "src/environment.h"
#include "src/errors.h"
#include "src/fs/fs_async.h"
#include "src/fs/fs_results.h"
#include "src/loop_thread.h"
#include "src/runtime.h"

#include <cstring>

namespace {

// What a path holding U+0000 reports, thrown or passed to "oncomplete".
const char kNulPathMessage[] = "Path must be a string without null bytes.";

void RunSync(const FsCall& call, CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (call.refused) return SetStaticException(kNulPathMessage, exception);
  // Zeroed, so the clean-up below is safe even when libuv refuses the call
  // before it has set the request up.
  uv_fs_t req;
  std::memset(&req, 0, sizeof req);
  // The null callback makes libuv do the work before it returns, so req already holds the outcome
  // on the next line.
  const int err = call.start(RuntimeDefaultLoop(), &req, nullptr);
  if (err < 0) {
    const char* path = call.path.empty() ? nullptr : call.path.c_str();
    UVException(err, call.syscall, nullptr, path, call.has_dest ? call.dest.c_str() : nullptr,
                exception);
  } else if (CefRefPtr<CefV8Value> value =
                 FsResultValue(call.result, &req, CurrentEnvironment().get())) {
    retval = value;
  }
  // Comes after FsResultValue has read req, because the clean-up frees memory libuv attached to
  // the request, such as a link's target.
  uv_fs_req_cleanup(&req);
}

void RunAsync(FsCall call, CefRefPtr<CefV8Value> object, CefRefPtr<CefV8Value>& retval) {
  LoopThread* loop_thread = LoopThread::Get();
  // Set before the loop thread is looked up, so the caller gets its object back even when no
  // request is sent.
  retval = object;
  if (!loop_thread) return;
  CefRefPtr<FSReqWrap> req =
      new FSReqWrap(loop_thread->loop(), call.syscall, call.has_dest ? std::move(call.dest) : "",
                    call.result, object);
  // The request's reference to the bytes outlasts call, which ends with this function.
  req->set_data(call.data);
  if (call.refused) req->set_refusal(kNulPathMessage);
  PostFsRequest(req, std::move(call.start));
}

}  // namespace

void RunFsCall(FsCall call, const CefV8ValueList& arguments, size_t request_index,
               CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (arguments.size() > request_index && arguments[request_index]->IsObject())
    return RunAsync(std::move(call), arguments[request_index], retval);
  RunSync(call, retval, exception);
}
