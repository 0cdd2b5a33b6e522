/*
 * Runs page script on one thread by tying a V8 isolate to its own libuv loop and a process-wide
 * task queue. Posters append tasks under the queue's lock and signal an async handle; the loop
 * wakes on the renderer thread, swaps the whole queue out and runs each task, then a microtask
 * checkpoint. Contexts stay listed from creation to release, so the destructor can release the
 * remaining ones before it drains the loop and disposes of the isolate. Uncaught script errors
 * return through a V8 message listener, which finds the renderer by a global pointer and tells the
 * handler, then the observer.
 */
#include "cef/renderer_thread.h"

#include "cef/impl/v8_impl.h"

#include <libplatform/libplatform.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

v8::Platform* g_platform = nullptr;

// V8 is set up once per process and never torn down: a later renderer (in
// tests) reuses the platform.
void InitializeV8Once(const std::string& js_flags) {
  static std::once_flag once;
  std::call_once(once, [&js_flags] {
    // Flags must be in place before V8::Initialize below reads them.
    if (!js_flags.empty()) v8::V8::SetFlagsFromString(js_flags.c_str(), js_flags.size());
    // release() gives up ownership, so no static destructor deletes the platform while V8 may
    // still use it.
    g_platform = v8::platform::NewDefaultPlatform().release();
    v8::V8::InitializePlatform(g_platform);
    v8::V8::Initialize();
  });
}

class BrowserImpl : public CefBrowser {
 public:
  int GetIdentifier() override { return 1; }
  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

// Keeps the frame count alone and no V8 handle, so a handler may hold on to it after OnMessage's
// handle scope has closed.
class StackTraceImpl : public CefV8StackTrace {
 public:
  explicit StackTraceImpl(int frames) : frames_(frames) {}
  int GetFrameCount() override { return frames_; }

 private:
  int frames_;
  IMPLEMENT_REFCOUNTING(StackTraceImpl);
};

// The queue behind CefPostTask. It outlives every renderer so that posters
// on other threads never race with a renderer being destroyed.
struct TaskQueue {
  std::mutex lock;
  // True exactly while wake points to a live handle: both change together under lock.
  bool accepting = false;
  uv_async_t* wake = nullptr;
  std::thread::id thread;
  std::deque<CefRefPtr<CefTask>> tasks;
};

// Allocated on first use and never deleted, so a thread that posts during process exit still finds
// a usable mutex.
TaskQueue& Queue() {
  static TaskQueue* queue = new TaskQueue;
  return *queue;
}

std::atomic<RendererThread*> g_renderer{nullptr};

}  // namespace

struct RendererThread::State {
  std::unique_ptr<v8::ArrayBuffer::Allocator> allocator;
  v8::Isolate* isolate = nullptr;
  uv_loop_t loop;
  uv_async_t wake;
  // HoldOpen calls not yet matched by ReleaseHold; the wake handle is referenced while this is
  // above zero.
  int holds = 0;
  CefRefPtr<CefBrowser> browser = new BrowserImpl;
  CefRefPtr<CefRenderProcessHandler> handler;
  UncaughtExceptionObserver observer;
  std::vector<std::shared_ptr<cef_impl::ContextState>> contexts;
};

RendererThread::RendererThread(const std::string& js_flags,
                               CefRefPtr<CefRenderProcessHandler> handler)
    : state_(new State) {
  InitializeV8Once(js_flags);
  state_->handler = handler;
  state_->allocator.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = state_->allocator.get();
  state_->isolate = v8::Isolate::New(params);
  state_->isolate->Enter();
  // V8 now runs no promise reactions by itself when a script call returns; they wait for
  // RunMicrotasks.
  state_->isolate->SetMicrotasksPolicy(v8::MicrotasksPolicy::kExplicit);
  state_->isolate->AddMessageListenerWithErrorLevel(&RendererThread::OnMessage,
                                                    v8::Isolate::kMessageError);
  // Has V8 attach a trace of up to 10 frames to uncaught errors, which is where OnMessage gets its
  // frame count.
  state_->isolate->SetCaptureStackTraceForUncaughtExceptions(true, 10);

  if (uv_loop_init(&state_->loop) != 0) abort();
  uv_async_init(&state_->loop, &state_->wake, &RendererThread::OnWake);
  // A referenced async handle would keep uv_run from ever returning on an idle loop. HoldOpen
  // references it again when that is wanted.
  uv_unref(reinterpret_cast<uv_handle_t*>(&state_->wake));
  g_renderer.store(this);
  TaskQueue& queue = Queue();
  std::lock_guard<std::mutex> guard(queue.lock);
  // Opened only after uv_async_init, because PostTask signals the wake handle as soon as this is
  // true.
  queue.accepting = true;
  queue.wake = &state_->wake;
  queue.thread = std::this_thread::get_id();
}

RendererThread::~RendererThread() {
  // Each call erases the entry it matches, which ends the loop. This comes first because the
  // handler callback and the invalidation need a working isolate.
  while (!state_->contexts.empty())
    ReleaseContext(cef_impl::WrapContext(state_->contexts.back()));

  // Stop taking tasks; the ones still queued are released here, unrun.
  std::deque<CefRefPtr<CefTask>> dropped;
  {
    TaskQueue& queue = Queue();
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.accepting = false;
    queue.wake = nullptr;
    queue.thread = std::thread::id();
    dropped.swap(queue.tasks);
  }
  // Released outside the lock: a task's destructor may run code that posts again, and the mutex is
  // not recursive.
  dropped.clear();

  // Anything still open on the loop would keep the last run from returning.
  uv_walk(
      &state_->loop,
      [](uv_handle_t* handle, void*) {
        // A handle may be closed only once. The wake handle is closed here too; it lives inside
        // state_, which therefore has to outlast the uv_run below.
        if (!uv_is_closing(handle)) uv_close(handle, nullptr);
      },
      nullptr);
  // A stop requested earlier ends the first run at once; run until done.
  while (uv_run(&state_->loop, UV_RUN_DEFAULT) != 0) {
  }
  int closed = uv_loop_close(&state_->loop);
  if (closed != 0) std::fprintf(stderr, "webhost: renderer loop not closed: %s\n", uv_err_name(closed));

  // A collection finishes its weak callbacks in a platform task; those still
  // waiting would take the user data of the objects collected last with
  // the isolate.
  while (v8::platform::PumpMessageLoop(g_platform, state_->isolate)) {
  }
  // Stays set until here because OnWake and OnMessage use Get() without a null check.
  g_renderer.store(nullptr);
  state_->isolate->Exit();
  v8::platform::NotifyIsolateShutdown(g_platform, state_->isolate);
  // The array buffer allocator belongs to state_, which is destroyed after this body, so it is
  // still there when the isolate frees its last buffers.
  state_->isolate->Dispose();
}

RendererThread* RendererThread::Get() { return g_renderer.load(); }

v8::Isolate* RendererThread::isolate() const { return state_->isolate; }
uv_loop_t* RendererThread::loop() const { return &state_->loop; }
CefRefPtr<CefBrowser> RendererThread::browser() const { return state_->browser; }
CefRefPtr<CefRenderProcessHandler> RendererThread::handler() const { return state_->handler; }

void RendererThread::SetUncaughtExceptionObserver(UncaughtExceptionObserver observer) {
  state_->observer = std::move(observer);
}

CefRefPtr<CefV8Context> RendererThread::CreateContext(
    CefRefPtr<CefFrame> frame, const std::function<void(CefRefPtr<CefV8Context>)>& prepare) {
  // Registration ends before the context is made, so a later context cannot see more extensions
  // than an earlier one.
  cef_impl::CloseExtensionRegistration();
  v8::Isolate* isolate = state_->isolate;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> v8_context = v8::Context::New(isolate);
  auto state = std::make_shared<cef_impl::ContextState>();
  state->context.Reset(isolate, v8_context);
  state->frame = frame;
  // Lets StateOf find this record from a bare v8::Context, which is how OnMessage gets from an
  // error to its frame.
  cef_impl::AttachState(v8_context, state);
  // Listed before prepare and the handler run, so either of them can already release the context.
  state_->contexts.push_back(state);
  CefRefPtr<CefV8Context> context = cef_impl::WrapContext(state);
  if (prepare) prepare(context);
  if (state_->handler) state_->handler->OnContextCreated(state_->browser, frame, context);
  return context;
}

// Searches by identity. If no entry matches, as for a context released before, nothing happens and
// the handler is not told.
void RendererThread::ReleaseContext(CefRefPtr<CefV8Context> context) {
  for (auto it = state_->contexts.begin(); it != state_->contexts.end(); ++it) {
    if (!context->IsSame(cef_impl::WrapContext(*it))) continue;
    // This copy keeps the state alive past the erase. Erasing before the callback means a nested
    // ReleaseContext from the handler does not find the entry again.
    std::shared_ptr<cef_impl::ContextState> state = *it;
    state_->contexts.erase(it);
    if (state_->handler) state_->handler->OnContextReleased(state_->browser, state->frame, context);
    v8::HandleScope scope(state_->isolate);
    // Detached while state->context still holds the V8 context; after the Reset below there would
    // be none to detach from.
    cef_impl::AttachState(state->Get(state_->isolate), nullptr);
    state->Invalidate();
    state->context.Reset();
    return;
  }
}

bool RendererThread::ExecuteScript(CefRefPtr<CefV8Context> context, const CefString& code,
                                   const CefString& url, int start_line) {
  // Enter comes last, so a refusal leaves nothing to exit.
  if (!context || !context->IsValid() || !context->Enter()) return false;
  bool ran = false;
  {
    v8::Isolate* isolate = state_->isolate;
    v8::HandleScope scope(isolate);
    v8::Local<v8::Context> v8_context = isolate->GetCurrentContext();
    v8::TryCatch try_catch(isolate);
    // A plain TryCatch would swallow the exception silently; a verbose one still passes it to the
    // message listener, OnMessage.
    try_catch.SetVerbose(true);
    v8::ScriptOrigin origin(isolate, cef_impl::ToV8String(isolate, url), start_line);
    v8::Local<v8::Script> script;
    v8::Local<v8::Value> result;
    ran = v8::Script::Compile(v8_context, cef_impl::ToV8String(isolate, code), &origin)
              .ToLocal(&script) &&
          script->Run(v8_context).ToLocal(&result);
  }
  // The inner block has closed the TryCatch and the handle scope by now. Microtasks run after the
  // exit, also when the script threw.
  context->Exit();
  RunMicrotasks();
  return ran;
}

bool RendererThread::PostTask(CefRefPtr<CefTask> task) {
  TaskQueue& queue = Queue();
  std::lock_guard<std::mutex> guard(queue.lock);
  if (!queue.accepting) return false;
  queue.tasks.push_back(std::move(task));
  // Sent under the lock, so the destructor cannot close the handle between the check and the
  // signal. libuv may merge several signals into one wake-up, hence RunPendingTasks takes the
  // whole queue.
  uv_async_send(queue.wake);
  return true;
}

bool RendererThread::IsCurrentThread() {
  TaskQueue& queue = Queue();
  std::lock_guard<std::mutex> guard(queue.lock);
  return queue.accepting && std::this_thread::get_id() == queue.thread;
}

void RendererThread::HoldOpen() {
  // uv_ref sets a flag and does not count, so nested holds are counted here: after two HoldOpen
  // calls the first ReleaseHold changes nothing.
  if (state_->holds++ == 0) uv_ref(reinterpret_cast<uv_handle_t*>(&state_->wake));
}

void RendererThread::ReleaseHold() {
  if (--state_->holds == 0) uv_unref(reinterpret_cast<uv_handle_t*>(&state_->wake));
}

void RendererThread::Run() {
  // Tasks posted before the loop started would be missed otherwise: the unreferenced wake handle
  // does not keep uv_run going long enough to serve them.
  RunPendingTasks();
  uv_run(&state_->loop, UV_RUN_DEFAULT);
}

// Sets a flag that uv_run checks once per iteration, so the callback now running finishes first.
// Unlike PostTask this is for the renderer thread, as uv_stop is not thread-safe.
void RendererThread::Quit() { uv_stop(&state_->loop); }

void RendererThread::RunPendingTasks() {
  std::deque<CefRefPtr<CefTask>> tasks;
  {
    TaskQueue& queue = Queue();
    std::lock_guard<std::mutex> guard(queue.lock);
    // Swapping frees the lock before any task runs, so a task may post. What it posts lands in the
    // emptied queue and waits for the next wake-up.
    tasks.swap(queue.tasks);
  }
  for (CefRefPtr<CefTask>& task : tasks) {
    task->Execute();
    // Drops the task, and whatever it alone holds, before its microtasks and the next task run.
    task = nullptr;
    RunMicrotasks();
  }
}

void RendererThread::RunMicrotasks() {
  v8::HandleScope scope(state_->isolate);
  state_->isolate->PerformMicrotaskCheckpoint();
}

void RendererThread::OnWake(uv_async_t*) { Get()->RunPendingTasks(); }

void RendererThread::OnMessage(v8::Local<v8::Message> message, v8::Local<v8::Value>) {
  RendererThread* renderer = Get();
  v8::Isolate* isolate = renderer->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> v8_context = isolate->GetCurrentContext();
  std::shared_ptr<cef_impl::ContextState> state =
      v8_context.IsEmpty() ? nullptr : cef_impl::StateOf(v8_context);
  // An error outside any context, or in one without attached state, is not reported.
  if (!state) return;
  CefRefPtr<CefV8Context> context = cef_impl::WrapContext(state);
  CefRefPtr<CefV8Exception> exception = cef_impl::WrapException(isolate, message);
  v8::Local<v8::StackTrace> trace = message->GetStackTrace();
  CefRefPtr<CefV8StackTrace> stack =
      new StackTraceImpl(trace.IsEmpty() ? 0 : trace->GetFrameCount());
  State& self = *renderer->state_;
  if (self.handler)
    self.handler->OnUncaughtException(self.browser, state->frame, context, exception, stack);
  if (self.observer) self.observer(context, exception);
}
