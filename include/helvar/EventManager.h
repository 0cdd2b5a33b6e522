#pragma once
// Binds event handlers to event types and delivers records at once (on the
// calling thread) or queued from any thread to the UI thread.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <wx/event.h>

#include "helvar/Event.h"

namespace Helvar {

class HELVAR_EXPORT EventManager : public wxEvtHandler {
 public:
  EventManager();
  ~EventManager() override;
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  // UI thread only. The list takes one reference on the handler; binding
  // twice delivers twice. Type -1 and a null handler: E_INVALIDARG.
  HLVRESULT BindEvent(IEventHandler* handler, std::int32_t type);
  // UI thread only. Removes the first binding of the handler to the type:
  // E_INVALIDARG for a null handler, E_FAIL when it is not bound.
  HLVRESULT UnbindEvent(IEventHandler* handler, std::int32_t type);
  // UI thread only. With a handler: its result. Null handler: broadcast to
  // the handlers bound to the record's type, result 0.
  HLVRESULT ProcessEvent(IEventHandler* handler, Event& event);
  // Any thread. Takes over the heap record (destroyed through Destroy once
  // delivered on the UI thread) and one reference on the handler while
  // queued; a null handler broadcasts. E_INVALIDARG for a null record.
  HLVRESULT QueueEvent(IEventHandler* handler, Event* event);

  static bool Initial();
  // The instance and its bindings stay until the process ends: records
  // still queued from other threads find it.
  static void Cleanup();
  static EventManager* GetInstance() { return INSTANCE; }

  static EventManager* INSTANCE;

 private:
  struct Binding;
  using BindingList = std::vector<std::shared_ptr<Binding>>;

  void Broadcast(Event& event);
  void OnQueuedEvent(wxEvent& event);

  std::map<std::int32_t, BindingList> bindings_;
};

}  // namespace Helvar
