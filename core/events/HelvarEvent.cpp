/*
 * Carries a handler reference and a record through the wxWidgets queue; Clone moves both, so the
 * destructors give each back just once.
 */
#include "HelvarEvent.h"

namespace Helvar {

wxDEFINE_EVENT(HLV_EVT_QUEUED, HelvarEvent);

HelvarEvent::HelvarEvent(IEventHandler* handler, Event* record)
    : wxEvent(0, HLV_EVT_QUEUED), handler_(handler), record_(record) {}

HelvarEvent::~HelvarEvent() {
  if (handler_) handler_->Release();
  if (record_) record_->Destroy();
}

wxEvent* HelvarEvent::Clone() const {
  auto* copy = new HelvarEvent(handler_, record_);
  handler_ = nullptr;
  record_ = nullptr;
  return copy;
}

}  // namespace Helvar
