/*
 * Carries a libuv handle through its life across two threads: the renderer thread switches it on
 * and off, the loop thread initialises and closes it. Start and Stop change the active flag at
 * once and post the matching loop work; the queue keeps posting order, so a close runs after its
 * start. From StartFromQueue to OnClosed the loop holds a reference and the open set lists the
 * wrap, which lets shutdown find what is still open. The remaining functions build the script
 * class and its holder object.
 */
#include "src/handle_wrap.h"

#include "cef/cef_task.h"
#include "cef/renderer_thread.h"
#include "src/environment.h"
#include "src/loop_thread.h"

#include <atomic>
#include <memory>
#include <set>
#include <vector>

namespace {

// The wraps whose handle is initialised on a loop (their handle's data is
// set). Loop thread only; the loop thread's stop reads it after the join.
std::set<LoopHandleWrap*>& OpenOnLoop() {
  // Allocated once and never deleted, so no static destructor removes the set during process exit.
  static std::set<LoopHandleWrap*>* open = new std::set<LoopHandleWrap*>;
  return *open;
}

const char kHolderName[] = "_wrap";

std::atomic<size_t> g_wrap_count{0};

}  // namespace

LoopHandleWrap::LoopHandleWrap(int32_t kind, CefRefPtr<CefV8Value> object)
    : RuntimeUserData(kind), context_(CefV8Context::GetCurrentContext()), object_(object) {
  g_wrap_count.fetch_add(1);
}

LoopHandleWrap::~LoopHandleWrap() { g_wrap_count.fetch_sub(1); }

// OnClosed may drop the last reference on the loop thread, so deletion is handed to the renderer
// thread, where the script values belong.
bool LoopHandleWrap::Release() const {
  if (!ref_count_.Release()) return false;
  auto* self = const_cast<LoopHandleWrap*>(this);
  if (CefCurrentlyOn(TID_RENDERER)) {
    delete self;
    return true;
  }
  // The task owns the object: run or dropped unrun, the renderer thread
  // deletes it; refused, the object goes here with the task.
  std::shared_ptr<LoopHandleWrap> owner(self, [](LoopHandleWrap* wrap) { delete wrap; });
  CefPostTask(TID_RENDERER, base::Bind([owner] {}));
  return true;
}

size_t LoopHandleWrapCount() { return g_wrap_count.load(); }

void LoopHandleWrap::Start() {
  if (active_) return;
  CefRefPtr<Environment> environment = FindEnvironment(context_);
  LoopThread* loop_thread = LoopThread::Get();
  // Without a page or a loop nothing would ever close the handle.
  if (!environment || !loop_thread) return;
  active_ = true;
  environment->AddHandle(this);
  if (RendererThread* renderer = RendererThread::Get()) renderer->HoldOpen();
  // The bound reference keeps the wrap alive while the closure waits in the queue.
  loop_thread->Post(base::Bind(&LoopHandleWrap::StartFromQueue, CefRefPtr<LoopHandleWrap>(this),
                               loop_thread->loop()));
}

void LoopHandleWrap::Stop() {
  // Keeps the wrap alive should RemoveHandle let go of a reference to it.
  CefRefPtr<LoopHandleWrap> self(this);
  if (!Deactivate()) return;
  if (CefRefPtr<Environment> environment = FindEnvironment(context_))
    environment->RemoveHandle(this);
  PostToLoopThread(base::Bind(&LoopHandleWrap::CloseOnLoop, self));
}

void LoopHandleWrap::Close(CefRefPtr<CefV8Context>) {
  if (Deactivate())
    PostToLoopThread(base::Bind(&LoopHandleWrap::CloseOnLoop, CefRefPtr<LoopHandleWrap>(this)));
}

// True only for the call that ends the active state, so Stop followed by Close releases the hold
// once and posts one close.
bool LoopHandleWrap::Deactivate() {
  if (!active_) return false;
  active_ = false;
  if (RendererThread* renderer = RendererThread::Get()) renderer->ReleaseHold();
  return true;
}

bool LoopHandleWrap::CanReport() { return active_ && FindEnvironment(context_) != nullptr; }
void LoopHandleWrap::Enter() { context_->Enter(); }
void LoopHandleWrap::Exit() { context_->Exit(); }

void LoopHandleWrap::Call(const char* name, const CefV8ValueList& arguments) {
  // Looked up at each event, so script may set or replace the callback after the start.
  CefRefPtr<CefV8Value> callback = object_->GetValue(name);
  if (callback && callback->IsFunction()) callback->ExecuteFunction(object_, arguments);
}

void LoopHandleWrap::StartFromQueue(uv_loop_t* loop) {
  bool started = StartOnLoop(loop);
  // Initialised either way: the loop keeps this object until the handle's
  // close callback, also when the start failed and the handle closes now.
  handle()->data = static_cast<LoopHandleWrap*>(this);
  // Balanced by the Release in OnClosed; the closure's own reference goes once it has run.
  AddRef();
  OpenOnLoop().insert(this);
  if (!started) uv_close(handle(), &LoopHandleWrap::OnClosed);
}

void LoopHandleWrap::CloseOnLoop() {
  // Null data means not initialised or already closed. The closing check covers a failed start
  // followed by Stop, since libuv forbids closing a handle twice.
  if (handle()->data && !uv_is_closing(handle())) uv_close(handle(), &LoopHandleWrap::OnClosed);
}

void LoopHandleWrap::OnClosed(uv_handle_t* handle) {
  auto* self = static_cast<LoopHandleWrap*>(handle->data);
  // Cleared before Release, which may destroy the wrap and the handle embedded in it.
  handle->data = nullptr;
  OpenOnLoop().erase(self);
  self->Release();
}

void CloseHandleWrapsOnLoop(uv_loop_t* loop) {
  std::vector<LoopHandleWrap*> open(OpenOnLoop().begin(), OpenOnLoop().end());
  for (LoopHandleWrap* wrap : open) {
    // The set spans all loops, so wraps on another one are skipped. OnClosed runs only when the
    // caller next turns the loop.
    if (wrap->handle()->loop == loop) wrap->CloseOnLoop();
  }
}

void SetWrapHolder(CefRefPtr<CefV8Value> receiver) {
  if (!receiver || !receiver->IsObject()) return;
  receiver->SetValue(kHolderName, CefV8Value::CreateObject(nullptr),
                     static_cast<CefV8PropertyAttribute>(V8_PROPERTY_ATTRIBUTE_READONLY |
                                                         V8_PROPERTY_ATTRIBUTE_DONTDELETE));
}

CefRefPtr<CefV8Value> WrapHolder(CefRefPtr<CefV8Value> receiver) {
  if (!receiver || !receiver->IsObject()) return nullptr;
  CefRefPtr<CefV8Value> holder = receiver->GetValue(kHolderName);
  return holder && holder->IsObject() ? holder : nullptr;
}

CefRefPtr<CefV8Value> MakeHandleClass(BindingMethod& constructor, BindingMethod& start,
                                      const char* stop_name, BindingMethod& stop) {
  CefRefPtr<CefV8Value> function = CefV8Value::CreateFunction("Constructor", &constructor);
  CefRefPtr<CefV8Value> prototype = function->GetValue("prototype");
  SetMethod(prototype, "start", start);
  SetMethod(prototype, stop_name, stop);
  return function;
}

bool CheckStartArguments(const CefV8ValueList& arguments, CefString& exception) {
  if (arguments.size() == 3) return true;
  exception = "start needs three arguments";
  return false;
}
