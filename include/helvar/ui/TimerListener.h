#pragma once
// The animation timer: one 10 ms toolkit timer that drives every running
// animation of the process, running exactly while at least one listener is
// registered. The UI manager is this timer; UI thread only.
#include <cstdint>

#include <wx/timer.h>
#include <wx/vector.h>

#include "helvar/helvar_export.h"

namespace Helvar {
namespace UI {

class TimerListener {
 public:
  // Every tick; the argument carries no meaning.
  virtual void OnTimer(int unused) = 0;

 protected:
  ~TimerListener() = default;
};

class HELVAR_EXPORT AnimatorTimer : public wxTimer {
 public:
  // The process's animation timer (the last one constructed and still
  // alive), or null. Borrowed.
  static AnimatorTimer* GetInstance();

  AnimatorTimer();
  ~AnimatorTimer() override;
  AnimatorTimer(const AnimatorTimer&) = delete;
  AnimatorTimer& operator=(const AnimatorTimer&) = delete;

  // No reference is taken: a listener removes itself before it goes. Null
  // is refused; a listed one stays listed once. The first listener starts
  // the timer (the result of the start is returned).
  bool AddListener(TimerListener* listener);
  // False when not listed; the last one stops the timer.
  bool RemoveListener(TimerListener* listener);
  // Forgets every listener and stops the timer (the process is going down).
  void RemoveAllListeners();

  // One tick: every listener listed when the tick began and still listed
  // when its turn comes, in order. Listeners may add or remove listeners.
  void Notify() override;

  static constexpr int INTERVAL_MS = 10;

 private:
  bool IsListed(const TimerListener* listener) const;

  wxVector<TimerListener*> listeners_;
  std::uint64_t removals_ = 0;  // tells a tick that its copy may hold removed listeners
};

}  // namespace UI
}  // namespace Helvar
