#include "flat/UiThread.h"
#include "helvar/EventManager.h"
#include "helvar/api/Hlv1API.h"

using namespace Helvar;

namespace {
// The event manager, for the UI thread only: bindings and immediate
// delivery are not guarded against other threads.
EventManager* UiThreadEvents() { return OnUiThread() ? EventManager::GetInstance() : nullptr; }
}  // namespace

HLVRESULT Hlv1BindEvent(IEventHandler* handler, std::int32_t type, MODULE*) {
  EventManager* events = UiThreadEvents();
  return events ? events->BindEvent(handler, type) : E_FAIL;
}

HLVRESULT Hlv1UnbindEvent(IEventHandler* handler, std::int32_t type, MODULE*) {
  EventManager* events = UiThreadEvents();
  return events ? events->UnbindEvent(handler, type) : E_FAIL;
}

HLVRESULT Hlv1ProcessEvent(IEventHandler* handler, Event& event) {
  EventManager* events = UiThreadEvents();
  return events ? events->ProcessEvent(handler, event) : E_FAIL;
}

HLVRESULT Hlv1QueueEvent(IEventHandler* handler, Event* event, MODULE*) {
  if (EventManager* events = EventManager::GetInstance()) return events->QueueEvent(handler, event);
  // The caller gave the record up whatever the outcome.
  if (event) event->Destroy();
  return E_FAIL;
}

HLVRESULT Hlv1QueueTask(IRunnable* task, IEventHandler* handler, IUnknown* data, std::int32_t flags, MODULE*) {
  void* cookie = nullptr;
  TaskManager* tasks = TaskManager::GetInstance(hlv::platform::CurrentThreadId(), cookie);
  HLVRESULT result = tasks ? tasks->QueueTask(task, handler, data, flags) : E_FAIL;
  TaskManager::ReleaseInstance(cookie);
  return result;
}
