// Tasks for the renderer thread. CefPostTask may be called from any thread;
// tasks run in posting order on the renderer thread's loop. Once the
// renderer thread has stopped (or before it exists) a post is refused and
// the task is released on the posting thread without running.
#pragma once

#include "cef/base/cef_callback.h"
#include "cef/cef_base.h"

enum CefThreadId {
  TID_RENDERER,
};

class CefTask : public virtual CefBase {
 public:
  virtual void Execute() = 0;
};

// Answers true when the task was queued.
bool CefPostTask(CefThreadId thread_id, CefRefPtr<CefTask> task);
bool CefPostTask(CefThreadId thread_id, const base::Closure& closure);
bool CefCurrentlyOn(CefThreadId thread_id);

// Wraps a closure as a task (the closure runs when the task executes).
CefRefPtr<CefTask> CefCreateClosureTask(const base::Closure& closure);
