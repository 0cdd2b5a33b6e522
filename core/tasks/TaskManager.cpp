/*
 * Runs tasks on a thread pool and reports their end through the event manager. QueueTask wraps a
 * task in a TaskEvent, a pool thread runs it in Work, and the record is then queued for its
 * handler or destroyed. The shared instance sits behind a spin lock that stores its owner's thread
 * id: GetInstance takes it, ReleaseInstance frees it by cookie, and Cleanup takes it before
 * deleting.
 */
#include "helvar/TaskManager.h"

#include <new>
#include <thread>

#include "ThreadPool.h"
#include "core/utils/ToolkitBeforeThreads.h"
#include "helvar/EventManager.h"
#include "helvar/Log.h"
#include "platform/threads/ThreadId.h"

namespace Helvar {

std::atomic<TaskManager*> TaskManager::INSTANCE{nullptr};
// Zero means free, otherwise the owning thread's id, so an id of 0 could not hold it.
std::atomic<std::intptr_t> TaskManager::LOCK{0};

TaskEvent::TaskEvent(IRunnable* task, IEventHandler* handler, IUnknown* param)
    : Event(EVENT::TASK_DONE, 56), param(param), handler(handler) {
  param1 = reinterpret_cast<std::uintptr_t>(task);
  code = QUEUED;
  // These references keep the task, handler and param alive until the destructor gives them back.
  task->AddRef();
  if (handler) handler->AddRef();
  if (param) param->AddRef();
}

TaskEvent::~TaskEvent() {
  GetTask()->Release();
  if (handler) handler->Release();
  if (param) param->Release();
}

void TaskEvent::Execute() {
  result = GetTask()->Run(param);
  code = DONE;
}

TaskManager::TaskManager() : pool_(std::make_unique<ThreadPool>()) {}

TaskManager::~TaskManager() = default;

HLVRESULT TaskManager::QueueTask(IRunnable* task, IEventHandler* handler, IUnknown* param, std::int32_t) {
  if (!task) return E_INVALIDARG;
  auto* record = new (std::nothrow) TaskEvent(task, handler, param);
  if (!record) return E_OUTOFMEMORY;
  // Once Submit succeeds the worker owns the record and may already have destroyed it, so it is
  // not touched afterwards; on refusal it is still ours to destroy.
  if (!pool_->Submit([record] { Work(record); })) {
    record->Destroy();
    return E_FAIL;
  }
  return S_OK;
}

void TaskManager::Work(TaskEvent* record) {
  record->Execute();
  EventManager* events = EventManager::GetInstance();
  // Without a handler or an event manager the result of Run is dropped with the record.
  if (events && record->GetHandler())
    events->QueueEvent(record->GetHandler(), record);  // destroyed after delivery
  else
    record->Destroy();
}

// True means this call took the lock; false means the thread already held it and an outer caller
// frees it.
bool TaskManager::Acquire(std::uint32_t threadId) {
  if (LOCK.load(std::memory_order_acquire) == static_cast<std::intptr_t>(threadId)) return false;
  // Compare-and-swap, not a plain exchange: a waiting thread must never
  // overwrite the owner's id, or the owner would lock itself out.
  std::intptr_t expected = 0;
  while (!LOCK.compare_exchange_weak(expected, threadId, std::memory_order_acquire)) {
    // A failed swap writes the current owner into expected. Left at 42, say, the next try would
    // match owner 42 and steal the lock.
    expected = 0;
    std::this_thread::yield();
  }
  return true;
}

TaskManager* TaskManager::GetInstance(std::uint32_t threadId, void*& cookie) {
  const bool taken = Acquire(threadId);
  TaskManager* instance = INSTANCE.load();
  // A nested call gets a null cookie, which does not match a live instance in ReleaseInstance, so
  // the lock stays with the outer call.
  cookie = taken ? instance : nullptr;
  return instance;
}

void TaskManager::ReleaseInstance(void* cookie) {
  if (cookie == INSTANCE.load()) LOCK.store(0, std::memory_order_release);
}

bool TaskManager::Initial() {
  Log& log = Log::GetInstance();
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Initializing task manager...");
  if (INSTANCE.load()) {
    log.Message(LOG::WARNING, Log::TAG_CORE, L"Task manager already initialized.");
    return true;
  }
  // Tasks decode pictures through the toolkit, several at once.
  PrepareToolkitForThreads();
  auto* instance = new (std::nothrow) TaskManager();
  if (!instance) {
    log.Message(LOG::ERROR, Log::TAG_CORE, L"Task manager not initialized.");
    return false;
  }
  INSTANCE.store(instance);
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Task manager initialized.");
  return true;
}

void TaskManager::Cleanup() {
  Log::GetInstance().Message(LOG::INFORMATION, Log::TAG_CORE, L"Cleaning up task manager...");
  // When this thread held the lock already, its outer ReleaseInstance no
  // longer matches the instance: the lock is freed here in either case.
  Acquire(hlv::platform::CurrentThreadId());
  // Other threads' GetInstance calls wait on the lock until the pointer is null; with no instance
  // the delete does nothing.
  delete INSTANCE.exchange(nullptr);
  LOCK.store(0, std::memory_order_release);
}

}  // namespace Helvar
