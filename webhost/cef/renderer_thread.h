// The renderer thread's runtime: the V8 isolate, the thread's own libuv loop
// and the task queue behind CefPostTask(TID_RENDERER). The thread that makes
// it is the renderer thread; one exists per process at a time.
//
// The loop runs while something keeps it alive: timers and other referenced
// handles, or holds taken with HoldOpen() by work that will post a result
// back. Each task and each uv callback that runs script is followed by a
// microtask checkpoint (RunMicrotasks).
#pragma once

#include "cef/cef_app.h"
#include "cef/cef_task.h"

#include <uv.h>
#include <v8.h>

#include <functional>
#include <memory>
#include <string>

class RendererThread {
 public:
  // Called after the render-process handler saw an uncaught exception.
  using UncaughtExceptionObserver =
      std::function<void(CefRefPtr<CefV8Context>, CefRefPtr<CefV8Exception>)>;

  // js_flags are V8 flags (e.g. "--expose-gc"); they take effect for the
  // first renderer of the process. handler may be null.
  RendererThread(const std::string& js_flags, CefRefPtr<CefRenderProcessHandler> handler);
  // Releases every remaining context, drops queued tasks unrun, closes every
  // handle still on the loop and disposes of the isolate.
  ~RendererThread();
  RendererThread(const RendererThread&) = delete;
  RendererThread& operator=(const RendererThread&) = delete;

  // The renderer of this process, or null.
  static RendererThread* Get();

  v8::Isolate* isolate() const;
  uv_loop_t* loop() const;
  CefRefPtr<CefBrowser> browser() const;
  CefRefPtr<CefRenderProcessHandler> handler() const;
  void SetUncaughtExceptionObserver(UncaughtExceptionObserver observer);

  // Makes a context for frame with every registered extension, lets prepare
  // (when given) set up its globals, then tells the handler
  // (OnContextCreated).
  CefRefPtr<CefV8Context> CreateContext(
      CefRefPtr<CefFrame> frame,
      const std::function<void(CefRefPtr<CefV8Context>)>& prepare = nullptr);
  // Tells the handler (OnContextReleased), then invalidates the context: its
  // values turn invalid and the user data of its objects is released.
  void ReleaseContext(CefRefPtr<CefV8Context> context);

  // Compiles and runs code in context as a page script from url. An
  // exception is reported as uncaught (handler and observer); answers false
  // then. A microtask checkpoint follows.
  bool ExecuteScript(CefRefPtr<CefV8Context> context, const CefString& code, const CefString& url,
                     int start_line);

  // Any thread. False (and the task is not run) once the renderer stopped.
  static bool PostTask(CefRefPtr<CefTask> task);
  // True on the thread of the running renderer.
  static bool IsCurrentThread();

  // Keeps the loop running while work is outstanding that will post back
  // (one HoldOpen per ReleaseHold). Renderer thread only.
  void HoldOpen();
  void ReleaseHold();

  // Runs the loop until nothing keeps it alive or Quit() is called.
  void Run();
  void Quit();
  // Runs the queued tasks once (for callers that drive the loop themselves).
  void RunPendingTasks();
  void RunMicrotasks();

 private:
  static void OnMessage(v8::Local<v8::Message> message, v8::Local<v8::Value> error);
  static void OnWake(uv_async_t* wake);

  struct State;
  std::unique_ptr<State> state_;
};
