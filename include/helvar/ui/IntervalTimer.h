#pragma once
// Interval timers: one toolkit timer per interval value, shared by every
// event handler that asks for that interval, each tick sending the handlers
// a timer event. The UI manager keeps the set; UI thread only.
#include <cstdint>

#include <wx/timer.h>
#include <wx/vector.h>

#include "helvar/Event.h"
#include "helvar/helvar_export.h"

namespace Helvar {
namespace UI {

// EVENT::TIMER (275): the interval in ms and the toolkit id of the timer.
class TimerEvent : public Event {
 public:
  TimerEvent(std::int32_t interval, std::int32_t id) : Event(EVENT::TIMER, 48), timerId(id) { code = interval; }
  std::int32_t GetInterval() const { return code; }

  std::int32_t timerId;
};

static_assert(sizeof(TimerEvent) == 48, "timer record layout");

class HELVAR_EXPORT IntervalTimer : public wxTimer {
 public:
  explicit IntervalTimer(int interval);
  IntervalTimer(const IntervalTimer&) = delete;
  IntervalTimer& operator=(const IntervalTimer&) = delete;

  int GetInterval() const { return interval_; }
  bool IsListed(const IEventHandler* handler) const;
  // Null is refused; a listed handler stays listed once. Takes one
  // reference and starts the timer if it is not running.
  bool AddHandler(IEventHandler* handler);
  // Releases the handler; the last one stops the timer.
  bool RemoveHandler(IEventHandler* handler);
  // Stops, releases every handler and deletes the timer, at once or, when
  // called from inside this timer's own notification, as it returns.
  void Discard();

  // One timer event to every handler listed when the tick began and still
  // listed when its turn comes; results are ignored.
  void Notify() override;

 private:
  ~IntervalTimer() override;

  int interval_;
  wxVector<IEventHandler*> handlers_;
  int notifying_ = 0;  // nested notifications (a handler may run a modal loop)
  bool discarded_ = false;
};

// The UI manager's interval timers, in creation order. A timer stays
// (stopped) when its last handler leaves, until Clear.
class HELVAR_EXPORT IntervalTimers {
 public:
  IntervalTimers() = default;
  ~IntervalTimers();
  IntervalTimers(const IntervalTimers&) = delete;
  IntervalTimers& operator=(const IntervalTimers&) = delete;

  // False for an interval below 1, a null handler or a timer that cannot be
  // made.
  bool Set(int interval, IEventHandler* handler);
  bool Kill(int interval, IEventHandler* handler);
  // Removes the handler from the first timer that lists it.
  bool KillAny(IEventHandler* handler);
  // Deletes every timer; each releases its handlers.
  void Clear();
  // The first timer of that interval, or null. Borrowed.
  IntervalTimer* Find(int interval) const;

 private:
  wxVector<IntervalTimer*> timers_;
};

}  // namespace UI
}  // namespace Helvar
