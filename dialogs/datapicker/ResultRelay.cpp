/*
 * Forwards each event to the target until the target is cleared, and counts references so that the
 * relay deletes itself when the last one goes.
 */
#include "ResultRelay.h"

#include <new>

#include "helvar/Identifiers.h"

namespace Helvar::picker {

ResultRelay* ResultRelay::Create(IEventHandler& target) { return new (std::nothrow) ResultRelay(target); }

HLVRESULT ResultRelay::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IEventHandler*>(this)},
                                {HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)}});
}

std::uint32_t ResultRelay::Release() {
  // The count is kept in a local because the object may be gone by the return.
  const std::uint32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

HLVRESULT ResultRelay::HandleEvent(Event& event) { return target_ ? target_->HandleEvent(event) : S_FALSE; }

}  // namespace Helvar::picker
