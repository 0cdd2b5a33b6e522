/*
 * Delivers event records to reference-counted handlers, at once through ProcessEvent or later
 * through QueueEvent, which wraps the record in a HelvarEvent for the wxWidgets pending queue.
 * Both paths end at one handler or, when none is given, in Broadcast over the handlers bound to
 * the record's type. A binding owns one reference on its handler; a queued event owns its record
 * and, if it names a handler, a reference on that. The binding lists carry no lock, so binding,
 * unbinding and broadcasting must share a thread, while QueueEvent does not touch them.
 */
#include "helvar/EventManager.h"

#include <new>

#include "HelvarEvent.h"
#include "helvar/Log.h"

namespace Helvar {

EventManager* EventManager::INSTANCE = nullptr;

// One entry of a type's handler list. Broadcasts walk a snapshot of the
// list; `bound` tells them whether the entry was removed meanwhile.
struct EventManager::Binding {
  IEventHandler* handler;
  bool bound;
};

EventManager::EventManager() { Bind(HLV_EVT_QUEUED, &EventManager::OnQueuedEvent, this); }

EventManager::~EventManager() {
  // Moved out first, so that a handler destroyed by the Release below can call UnbindEvent without
  // changing the list being walked.
  auto bindings = std::move(bindings_);
  for (auto& [type, list] : bindings)
    for (auto& binding : list) {
      binding->bound = false;
      binding->handler->Release();
    }
}

HLVRESULT EventManager::BindEvent(IEventHandler* handler, std::int32_t type) {
  if (!handler || type == -1) return E_INVALIDARG;
  handler->AddRef();
  // Duplicates are kept: a handler bound twice is called twice and needs two unbinds.
  bindings_[type].push_back(std::make_shared<Binding>(Binding{handler, true}));
  return S_OK;
}

HLVRESULT EventManager::UnbindEvent(IEventHandler* handler, std::int32_t type) {
  if (!handler) return E_INVALIDARG;
  auto found = bindings_.find(type);
  if (found == bindings_.end()) return E_FAIL;
  BindingList& list = found->second;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->handler != handler) continue;
    (*it)->bound = false;
    // Erased before the Release, which may destroy the handler and run code that comes back into
    // the manager.
    list.erase(it);
    handler->Release();
    return S_OK;
  }
  return E_FAIL;
}

HLVRESULT EventManager::ProcessEvent(IEventHandler* handler, Event& event) {
  if (!handler) {
    Broadcast(event);
    return S_OK;
  }
  handler->AddRef();
  const HLVRESULT result = handler->HandleEvent(event);
  handler->Release();
  return result;
}

HLVRESULT EventManager::QueueEvent(IEventHandler* handler, Event* event) {
  // A null event leaves everything with the caller; from here on the record is taken over, even
  // when the allocation fails.
  if (!event) return E_INVALIDARG;
  if (handler) handler->AddRef();
  auto* queued = new (std::nothrow) HelvarEvent(handler, event);
  if (!queued) {
    if (handler) handler->Release();
    event->Destroy();
    return E_OUTOFMEMORY;
  }
  wxEvtHandler::QueueEvent(queued);
  return S_OK;
}

void EventManager::Broadcast(Event& event) {
  auto found = bindings_.find(event.type);
  if (found == bindings_.end()) return;
  // Handlers may bind, unbind or drop their last reference while they are
  // called: walk a snapshot that keeps each of them alive until the end.
  const BindingList snapshot = found->second;
  // Copying the list shares the Binding records but takes no handler references, so they are taken
  // here.
  for (auto& binding : snapshot) binding->handler->AddRef();
  for (auto& binding : snapshot)
    if (binding->bound) binding->handler->HandleEvent(event);
  for (auto& binding : snapshot) binding->handler->Release();
}

void EventManager::OnQueuedEvent(wxEvent& event) {
  auto& queued = static_cast<HelvarEvent&>(event);
  // The record and the handler reference stay owned by the queued event, whose destructor gives
  // them back.
  Event* record = queued.GetRecord();
  if (!record) return;
  if (IEventHandler* handler = queued.GetHandler())
    handler->HandleEvent(*record);
  else
    Broadcast(*record);
}

bool EventManager::Initial() {
  Log& log = Log::GetInstance();
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Initializing event manager...");
  if (INSTANCE) {
    log.Message(LOG::WARNING, Log::TAG_CORE, L"Event manager already initialized.");
    return true;
  }
  INSTANCE = new (std::nothrow) EventManager();
  if (!INSTANCE) {
    log.Message(LOG::ERROR, Log::TAG_CORE, L"Event manager not initialized.");
    return false;
  }
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Event manager initialized.");
  return true;
}

void EventManager::Cleanup() {
  Log::GetInstance().Message(LOG::INFORMATION, Log::TAG_CORE, L"Cleaning up event manager...");
}

}  // namespace Helvar
