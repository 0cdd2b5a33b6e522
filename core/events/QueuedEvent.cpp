/*
 * Owns a queued record and a handler reference until destruction, unless Clone has moved them to
 * the copy and left null pointers here.
 */
#include "QueuedEvent.h"

namespace Helvar {

wxDEFINE_EVENT(HLV_EVT_QUEUED, QueuedEvent);

QueuedEvent::QueuedEvent(IEventHandler* handler, Event* record)
    : wxEvent(0, HLV_EVT_QUEUED), handler_(handler), record_(record) {}

QueuedEvent::~QueuedEvent() {
  if (handler_) handler_->Release();
  if (record_) record_->Destroy();
}

wxEvent* QueuedEvent::Clone() const {
  auto* copy = new QueuedEvent(handler_, record_);
  handler_ = nullptr;
  record_ = nullptr;
  return copy;
}

}  // namespace Helvar
