// The loop thread: a libuv loop turning on a thread of its own, where the
// asynchronous file work of every page runs. The renderer thread hands work
// to it as closures through a locked queue and one wake-up per burst;
// results go back with CefPostTask(TID_RENDERER, ...).
#pragma once

#include "cef/base/cef_callback.h"

#include <uv.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// Closures waiting for the loop thread, in posting order.
class ClosureQueue {
 public:
  // Grows by half of the capacity (at least one), not by doubling.
  void push_back(base::Closure closure);
  void swap(ClosureQueue& other) { items_.swap(other.items_); }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  std::vector<base::Closure>::iterator begin() { return items_.begin(); }
  std::vector<base::Closure>::iterator end() { return items_.end(); }
  void clear() { std::vector<base::Closure>().swap(items_); }

 private:
  std::vector<base::Closure> items_;
};

class LoopThread {
 public:
  // Starts the thread; the process aborts when the loop or the thread
  // cannot be made. It becomes the process's loop thread (Get()).
  LoopThread();
  // Stops and joins the thread. Closures still queued are released without
  // running, every handle left open on the loop is closed and the loop is
  // closed. Renderer thread.
  ~LoopThread();
  LoopThread(const LoopThread&) = delete;
  LoopThread& operator=(const LoopThread&) = delete;

  // The process's loop thread, or null.
  static LoopThread* Get();

  // The loop; touch it (and its handles) only on the loop thread.
  uv_loop_t* loop() { return &loop_; }
  // Queues closure for the loop thread; only a post that finds the queue
  // empty wakes the thread.
  void Post(base::Closure closure);
  // True once destruction has begun: queued work will not run.
  bool IsStopping() const { return stopping_.load(std::memory_order_acquire); }
  // How many wake-ups the posts have sent so far.
  uint64_t WakeUps() const { return wake_ups_.load(std::memory_order_relaxed); }

 private:
  static void Run(void* self);
  static void OnStop(uv_async_t* handle);
  static void OnTask(uv_async_t* handle);

  uv_loop_t loop_;
  std::mutex lock_;
  uv_thread_t thread_;
  uv_async_t stop_wake_;
  uv_async_t task_wake_;
  ClosureQueue queue_;
  std::atomic<bool> stopping_{false};
  std::atomic<uint64_t> wake_ups_{0};
};

// Queues closure for the process's loop thread; without one the closure is
// dropped (released, not run).
void PostToLoopThread(base::Closure closure);
