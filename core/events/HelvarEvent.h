#pragma once
// The wxWidgets event that carries one queued delivery to the UI thread.
#include <wx/event.h>

#include "helvar/Event.h"

namespace Helvar {

class HelvarEvent : public wxEvent {
 public:
  // Takes over one reference on `handler` (may be null) and the record.
  HelvarEvent(IEventHandler* handler, Event* record);
  ~HelvarEvent() override;

  // The clone takes the handler reference and the record over from this
  // event, so that whichever copy wxWidgets deletes last frees nothing twice.
  wxEvent* Clone() const override;

  IEventHandler* GetHandler() const { return handler_; }
  Event* GetRecord() const { return record_; }

 private:
  mutable IEventHandler* handler_;
  mutable Event* record_;
};

wxDECLARE_EVENT(HLV_EVT_QUEUED, HelvarEvent);

}  // namespace Helvar
