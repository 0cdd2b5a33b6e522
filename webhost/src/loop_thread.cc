#include "src/loop_thread.h"

#include "src/handle_wrap.h"

#include <csignal>
#include <cstdio>

namespace {

std::atomic<LoopThread*> g_loop_thread{nullptr};

void AbortProcess(const char* what, int error) {
  std::fprintf(stderr, "webhost: %s: %s\n", what, uv_strerror(error));
  std::raise(SIGABRT);
}

}  // namespace

void ClosureQueue::push_back(base::Closure closure) {
  if (items_.size() == items_.capacity()) {
    size_t growth = items_.capacity() / 2;
    items_.reserve(items_.capacity() + (growth > 0 ? growth : 1));
  }
  items_.push_back(std::move(closure));
}

LoopThread::LoopThread() {
  if (int error = uv_loop_init(&loop_)) AbortProcess("loop thread loop", error);
  uv_async_init(&loop_, &stop_wake_, &LoopThread::OnStop);
  uv_async_init(&loop_, &task_wake_, &LoopThread::OnTask);
  stop_wake_.data = this;
  task_wake_.data = this;
  if (int error = uv_thread_create(&thread_, &LoopThread::Run, this))
    AbortProcess("loop thread", error);
  g_loop_thread.store(this);
}

LoopThread::~LoopThread() {
  g_loop_thread.store(nullptr);
  stopping_.store(true, std::memory_order_release);
  uv_async_send(&stop_wake_);
  uv_thread_join(&thread_);

  // The thread is gone: this thread owns the loop now. Handle wraps close
  // first, with the callback that lets go of them. Close the wake-ups
  // and whatever else was left open (an open handle would keep the final run
  // from ever returning), let the closes complete, then close the loop.
  CloseHandleWrapsOnLoop(&loop_);
  uv_walk(
      &loop_,
      [](uv_handle_t* handle, void*) {
        if (!uv_is_closing(handle)) uv_close(handle, nullptr);
      },
      nullptr);
  // A stop requested earlier ends the first run at once; run until done.
  while (uv_run(&loop_, UV_RUN_DEFAULT) != 0) {
  }
  if (int error = uv_loop_close(&loop_))
    std::fprintf(stderr, "webhost: loop thread loop not closed: %s\n", uv_err_name(error));

  std::lock_guard<std::mutex> guard(lock_);
  queue_.clear();
}

LoopThread* LoopThread::Get() { return g_loop_thread.load(); }

void LoopThread::Post(base::Closure closure) {
  bool was_empty;
  {
    std::lock_guard<std::mutex> guard(lock_);
    was_empty = queue_.empty();
    queue_.push_back(std::move(closure));
  }
  // A non-empty queue already has a wake-up on its way.
  if (was_empty) {
    wake_ups_.fetch_add(1, std::memory_order_relaxed);
    uv_async_send(&task_wake_);
  }
}

void LoopThread::Run(void* self) {
  uv_run(&static_cast<LoopThread*>(self)->loop_, UV_RUN_DEFAULT);
}

void LoopThread::OnStop(uv_async_t* handle) { uv_stop(handle->loop); }

void LoopThread::OnTask(uv_async_t* handle) {
  auto* self = static_cast<LoopThread*>(handle->data);
  ClosureQueue work;
  {
    std::lock_guard<std::mutex> guard(self->lock_);
    work.swap(self->queue_);
  }
  for (base::Closure& closure : work) {
    if (self->IsStopping()) break;
    closure.Run();
    closure.Reset();
  }
}

void PostToLoopThread(base::Closure closure) {
  if (LoopThread* loop_thread = LoopThread::Get()) loop_thread->Post(std::move(closure));
}
