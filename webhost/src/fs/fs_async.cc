#include "src/fs/fs_async.h"

#include "cef/cef_task.h"
#include "cef/renderer_thread.h"
#include "src/environment.h"
#include "src/fs/fs_results.h"
#include "src/loop_thread.h"

namespace {

// The arguments of "oncomplete": one message string on failure, else the
// result shape's (null[, value]) or nothing at all.
CefV8ValueList CompletionArguments(FSReqWrap* req, Environment* environment) {
  uv_fs_t* fs = req->req();
  if (req->refusal()) return {CefV8Value::CreateString(req->refusal())};
  if (fs->result < 0) {
    CefString message;
    FsErrorMessage(static_cast<int>(fs->result), req->syscall(), fs->path, req->dest().c_str(),
                   message);
    return {CefV8Value::CreateString(message)};
  }
  if (req->result() == FsResult::kNoArguments) return {};
  CefV8ValueList arguments = {CefV8Value::CreateNull()};
  if (CefRefPtr<CefV8Value> value = FsResultValue(req->result(), fs, environment))
    arguments.push_back(value);
  else if (req->result() != FsResult::kNone)
    arguments.push_back(CefV8Value::CreateUndefined());
  return arguments;
}

// Renderer thread: calls "oncomplete" when the page still exists, then
// lets the renderer go in every case (the task's end drops the in-flight
// reference).
void AfterFs(CefRefPtr<FSReqWrap> req) {
  CefRefPtr<CefV8Context> context = req->context();
  CefRefPtr<Environment> environment = context ? FindEnvironment(context) : nullptr;
  if (environment && context->IsValid() && context->Enter()) {
    CefRefPtr<CefV8Value> object = req->object();
    CefRefPtr<CefV8Value> oncomplete = object->GetValue("oncomplete");
    if (oncomplete && oncomplete->IsFunction())
      oncomplete->ExecuteFunction(object, CompletionArguments(req.get(), environment.get()));
    context->Exit();
  }
  req->req()->data = nullptr;
  if (RendererThread* renderer = RendererThread::Get()) renderer->ReleaseHold();
}

// Loop thread (or renderer thread for a refused request): hands the
// finished request to the renderer. The task takes the in-flight reference
// over, so a task that never runs (refused, or dropped while the renderer
// shuts down with requests still in libuv's hands) still lets go of it.
void PostCompletion(FSReqWrap* req) {
  CefRefPtr<FSReqWrap> in_flight(req);
  req->Release();
  CefPostTask(TID_RENDERER, base::Bind(&AfterFs, std::move(in_flight)));
}

void FsLoopDone(uv_fs_t* fs) { PostCompletion(static_cast<FSReqWrap*>(fs->data)); }

// Loop thread: starts the libuv call. The data pointer and the in-flight
// reference are set before control returns to the loop, so FsLoopDone
// always finds them; a call libuv refused to start completes at once.
void FsLoopCall(CefRefPtr<FSReqWrap> req, const FsStart& start) {
  const int err = start(req->loop(), req->req(), &FsLoopDone);
  req->req()->data = req.get();
  req->AddRef();
  if (err < 0) {
    req->req()->result = err;
    PostCompletion(req.get());
  }
}

}  // namespace

void PostFsRequest(CefRefPtr<FSReqWrap> req, FsStart start) {
  if (!LoopThread::Get()) return;
  RendererThread::Get()->HoldOpen();
  if (req->refusal()) {
    req->AddRef();
    PostCompletion(req.get());
    return;
  }
  PostToLoopThread(base::Bind(&FsLoopCall, req, std::move(start)));
}
