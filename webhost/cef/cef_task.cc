/*
 * Wraps closures as tasks and passes posts and thread checks on to RendererThread; any thread id
 * other than TID_RENDERER is answered with false.
 */
#include "cef/cef_task.h"

#include "cef/renderer_thread.h"

namespace {

class ClosureTask : public CefTask {
 public:
  explicit ClosureTask(const base::Closure& closure) : closure_(closure) {}
  void Execute() override {
    closure_.Run();
    // Lets go of the closure right after its run instead of when the last reference to the task
    // goes.
    closure_.Reset();
  }

 private:
  base::Closure closure_;
  IMPLEMENT_REFCOUNTING(ClosureTask);
};

}  // namespace

bool CefPostTask(CefThreadId thread_id, CefRefPtr<CefTask> task) {
  return thread_id == TID_RENDERER && RendererThread::PostTask(std::move(task));
}

bool CefPostTask(CefThreadId thread_id, const base::Closure& closure) {
  return CefPostTask(thread_id, CefCreateClosureTask(closure));
}

bool CefCurrentlyOn(CefThreadId thread_id) {
  return thread_id == TID_RENDERER && RendererThread::IsCurrentThread();
}

CefRefPtr<CefTask> CefCreateClosureTask(const base::Closure& closure) {
  return new ClosureTask(closure);
}
