/*
 * Shares one wx timer among the handlers that ask for the same interval. IntervalTimers finds or
 * creates the timer for an interval; the timer holds a counted reference on each handler and runs
 * while it has some. Handlers may kill themselves or clear all timers from inside a tick, so a
 * tick works on held copies and a discarded timer outlives its running Notify().
 */
#include "helvar/ui/IntervalTimer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "ui/canvas/UiThread.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {

IntervalTimer::IntervalTimer(int interval) : interval_(interval) {}

IntervalTimer::~IntervalTimer() { Stop(); }

bool IntervalTimer::IsListed(const IEventHandler* handler) const {
  return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

bool IntervalTimer::AddHandler(IEventHandler* handler) {
  if (!handler) return false;
  if (IsListed(handler)) return true;
  handlers_.push_back(handler);
  handler->AddRef();
  if (!IsRunning()) Start(interval_, wxTIMER_CONTINUOUS);
  return true;
}

bool IntervalTimer::RemoveHandler(IEventHandler* handler) {
  const auto found = std::find(handlers_.begin(), handlers_.end(), handler);
  if (!handler || found == handlers_.end()) return false;
  handlers_.erase(found);
  if (handlers_.empty()) Stop();
  // Released last, because this may destroy the handler and run code that comes back to this
  // timer.
  handler->Release();
  return true;
}

void IntervalTimer::Discard() {
  Stop();
  wxVector<IEventHandler*> handlers;
  // Emptied before the releases, so code they run finds no handler listed here.
  handlers.swap(handlers_);
  for (IEventHandler* handler : handlers) handler->Release();
  if (notifying_ > 0)
    discarded_ = true;
  else
    delete this;
}

void IntervalTimer::Notify() {
  // Counts nested ticks: an inner Notify() goes from 2 to 1 and leaves the deletion to the outer
  // one.
  ++notifying_;
  {
    TimerEvent event(interval_, GetId());
    std::vector<Hold<IEventHandler>> listed;
    listed.reserve(handlers_.size());
    for (IEventHandler* handler : handlers_) listed.emplace_back(handler);
    for (const Hold<IEventHandler>& handler : listed) {
      // Killed by an earlier handler of this tick: not called.
      if (discarded_ || !IsListed(handler.Get())) continue;
      handler.Get()->HandleEvent(event);
    }
  }
  // The holds are gone by now; a Discard() from their releases still saw notifying_ above 0 and
  // left the deletion to this line.
  if (--notifying_ == 0 && discarded_) delete this;
}

IntervalTimers::~IntervalTimers() { Clear(); }

IntervalTimer* IntervalTimers::Find(int interval) const {
  for (IntervalTimer* timer : timers_)
    if (timer->GetInterval() == interval) return timer;
  return nullptr;
}

bool IntervalTimers::Set(int interval, IEventHandler* handler) {
  HLV_ASSERT_UI_THREAD();
  if (interval < 1) return false;
  IntervalTimer* timer = Find(interval);
  if (!timer) {
    timer = new (std::nothrow) IntervalTimer(interval);
    if (!timer) return false;
    timers_.push_back(timer);
  }
  return timer->AddHandler(handler);
}

bool IntervalTimers::Kill(int interval, IEventHandler* handler) {
  IntervalTimer* timer = Find(interval);
  return timer && timer->RemoveHandler(handler);
}

bool IntervalTimers::KillAny(IEventHandler* handler) {
  for (IntervalTimer* timer : timers_)
    if (timer->IsListed(handler)) return timer->RemoveHandler(handler);
  return false;
}

void IntervalTimers::Clear() {
  wxVector<IntervalTimer*> timers;
  timers.swap(timers_);
  for (IntervalTimer* timer : timers) timer->Discard();
}

}  // namespace UI
}  // namespace Helvar
