/*
 * Calls a list of listeners from one wx timer, which the first listener added starts and the last
 * one removed stops. Each tick walks a copy of the list, while removals_ tells that walk whether
 * anything left since it began. Listeners are held as plain pointers, so each must be removed
 * before it is freed.
 */
#include <algorithm>

#include "helvar/ui/TimerListener.h"
#include "ui/canvas/UiThread.h"
#include "ui/timers/LoanedVector.h"

namespace Helvar {
namespace UI {
namespace {

AnimatorTimer* g_instance = nullptr;

}  // namespace

AnimatorTimer* AnimatorTimer::GetInstance() { return g_instance; }

AnimatorTimer::AnimatorTimer() { g_instance = this; }

AnimatorTimer::~AnimatorTimer() {
  Stop();
  // A timer constructed later has taken the slot over and keeps it.
  if (g_instance == this) g_instance = nullptr;
}

bool AnimatorTimer::IsListed(const TimerListener* listener) const {
  return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

bool AnimatorTimer::AddListener(TimerListener* listener) {
  HLV_ASSERT_UI_THREAD();
  if (!listener) return false;
  if (IsListed(listener)) return true;
  listeners_.push_back(listener);
  if (IsRunning()) return true;
  return Start(INTERVAL_MS, wxTIMER_CONTINUOUS);
}

bool AnimatorTimer::RemoveListener(TimerListener* listener) {
  const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
  if (!listener || found == listeners_.end()) return false;
  listeners_.erase(found);
  ++removals_;
  if (listeners_.empty()) Stop();
  return true;
}

void AnimatorTimer::RemoveAllListeners() {
  listeners_.clear();
  ++removals_;
  Stop();
}

void AnimatorTimer::Notify() {
  LoanedVector<TimerListener*> listed;
  listed->assign(listeners_.begin(), listeners_.end());
  // While the counter stands still the walk skips the list search for each listener.
  const std::uint64_t removals = removals_;
  for (TimerListener* listener : *listed) {
    // A listener removed earlier in this tick may already be freed.
    if (removals_ != removals && !IsListed(listener)) continue;
    listener->OnTimer(1000);
  }
}

}  // namespace UI
}  // namespace Helvar
