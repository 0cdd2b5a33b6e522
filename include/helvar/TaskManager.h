#pragma once
// Runs tasks on the thread pool and hands each finished task back to the UI
// thread as a queued EVENT::TASK_DONE record for the handler the caller named.
#include <atomic>
#include <cstdint>
#include <memory>

#include "helvar/Event.h"

namespace Helvar {

class IRunnable : public IUnknown {
 public:
  // Runs on a pool thread: must not touch UI objects; reports through its
  // result and its parameter.
  virtual HLVRESULT Run(IUnknown* param) = 0;
  // Reserved; the core never calls it.
  virtual HLVRESULT Cancel() { return E_NOTIMPL; }

 protected:
  ~IRunnable() = default;
};

// The record a task's handler receives (type EVENT::TASK_DONE, size 56).
// It holds one reference on the task, the parameter and the handler, all
// released when the event manager destroys it after delivery.
class HELVAR_EXPORT TaskEvent : public Event {
 public:
  static constexpr std::int32_t QUEUED = -1;
  static constexpr std::int32_t DONE = 0;

  TaskEvent(IRunnable* task, IEventHandler* handler, IUnknown* param);
  ~TaskEvent() override;
  TaskEvent(const TaskEvent&) = delete;
  TaskEvent& operator=(const TaskEvent&) = delete;

  IRunnable* GetTask() const { return reinterpret_cast<IRunnable*>(param1); }
  std::int32_t GetState() const { return code; }
  // E_FAIL until the task has run, then what Run returned.
  HLVRESULT GetResult() const { return result; }
  IUnknown* GetParam() const { return param; }
  IEventHandler* GetHandler() const { return handler; }

 private:
  friend class TaskManager;
  // Runs the task and stores its state and result.
  void Execute();

  HLVRESULT result = E_FAIL;
  IUnknown* param;
  IEventHandler* handler;
};

class ThreadPool;

class HELVAR_EXPORT TaskManager {
 public:
  TaskManager();
  ~TaskManager();
  TaskManager(const TaskManager&) = delete;
  TaskManager& operator=(const TaskManager&) = delete;

  // Any thread. `flags` are accepted for compatibility and ignored.
  // S_OK queued; E_INVALIDARG null task; E_OUTOFMEMORY no record; E_FAIL the
  // pool refused (every reference is given back).
  HLVRESULT QueueTask(IRunnable* task, IEventHandler* handler, IUnknown* param, std::int32_t flags);

  // Takes the instance lock for `threadId` and returns the instance. A
  // thread that already holds the lock gets it again with a null cookie.
  static TaskManager* GetInstance(std::uint32_t threadId, void*& cookie);
  // Frees the lock when `cookie` is the instance (the outermost call).
  static void ReleaseInstance(void* cookie);

  static bool Initial();
  // Tasks still in the pool run to their end and queue their records.
  static void Cleanup();

  static std::atomic<TaskManager*> INSTANCE;
  static std::atomic<std::intptr_t> LOCK;  // owner's thread id, 0 when free

 private:
  static void Work(TaskEvent* record);
  static bool Acquire(std::uint32_t threadId);

  std::unique_ptr<ThreadPool> pool_;
};

}  // namespace Helvar
