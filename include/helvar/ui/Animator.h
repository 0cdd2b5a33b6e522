#pragma once
// Animations: an Animator plays a set of Animate steps against one clock,
// driven by the animation timer's 10 ms ticks, and tells one listener when
// it starts and stops. Each Animate is one timed change of one property of
// one target; the concrete steps belong to the components that use them
// (their curves are in helvar/ui/AnimateSteps.h). UI thread only.
#include <cstdint>
#include <vector>

#include "helvar/Unknown.h"
#include "helvar/UnknownImpl.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/TimerListener.h"

namespace Helvar {
namespace UI {

// One step. Counted in HLV_MODULE.uiObjects while it lives; created with
// one reference, owned by the creator.
class HELVAR_EXPORT Animate : public UnknownImpl {
 public:
  enum STATE : std::uint32_t { IDLE = 0, WAITING = 1, RUNNING = 2 };

  ~Animate() override = default;
  // Borrowed; the object the step drives.
  virtual void* GetTarget() const { return target; }
  // The kind of step (300 an alpha fade, 601 a horizontal scale, ...).
  virtual std::int32_t GetType() const = 0;
  // Kept for the slot order of the steps; no step does anything in it.
  virtual void Reserved() {}
  // While running: `elapsed` is the time since the animator started (the
  // step subtracts its own delay), or with repeat that time modulo the
  // duration.
  virtual void Update(std::uint32_t elapsed) = 0;
  // Once, when the running phase is over (or the animator is ended): set
  // the final value.
  virtual void End(std::uint32_t elapsed) = 0;

  std::uint32_t duration;  // ms of the running phase
  std::uint32_t delay;     // ms from the animator's start to the running phase
  bool repeat;             // run for ever, the time wrapping at the duration
  std::uint32_t state;     // STATE
  void* target;

 protected:
  Animate(std::uint32_t durationMs, std::uint32_t delayMs, bool repeats, void* targetObject)
      : duration(durationMs), delay(delayMs), repeat(repeats), state(IDLE), target(targetObject) {}
};

class IAnimateListener : public IUnknown {
 public:
  virtual void OnAnimatorStart() = 0;
  // `stopped`: cut short (Stop, ClearAnimate) rather than run out or ended.
  virtual void OnAnimatorStop(bool stopped) = 0;

 protected:
  ~IAnimateListener() = default;
};

class HELVAR_EXPORT Animator : public IUnknown, public TimerListener {
 public:
  static const OBJECT_INFO STATIC_OBJECT_INFO;

  // A stopped animator with one reference, counted in the core's module and
  // traced in `module`'s context; the listener (may be null) is referenced.
  // Null when memory runs out.
  static Animator* CreateInstance(IAnimateListener* listener, MODULE* module);

  // Answers HLV_ID_IUnknown and HLV_ID_IAnimator.
  HLVRESULT QueryInterface(const UID& iid, void** out) override;

  // Every step waits for its delay from now; restarts a playing animator.
  // E_FAIL without the animation timer.
  virtual HLVRESULT Start();
  // Keeps the elapsed time; E_FAIL when not playing.
  virtual HLVRESULT Pause();
  // Goes on from the kept time; E_FAIL when playing or without the timer.
  virtual HLVRESULT Resume();
  // Cuts the animation short: the steps keep their states, get no End.
  virtual HLVRESULT Stop();
  // Ends every step that is not idle with its final value; S_FALSE when
  // not playing.
  virtual HLVRESULT End();
  // With addRef the animator takes a reference of its own, else it takes
  // over the caller's. E_FAIL for null.
  virtual HLVRESULT AddAnimate(Animate* animate, bool addRef);
  // Removes and releases the first occurrence; E_FAIL when absent.
  virtual HLVRESULT RemoveAnimate(Animate* animate);
  // Stops (cut short) when playing, then releases every step.
  virtual HLVRESULT ClearAnimate();
  // Drops the listener unheard, clears the steps and consumes one reference.
  virtual HLVRESULT Destroy();
  virtual ~Animator();

  bool IsPlaying() const { return playing_; }
  // Null allowed; the animator holds one reference.
  HLVRESULT SetAnimateListener(IAnimateListener* listener);
  HLVRESULT OnCreate(MODULE* requester, IUnknown* outer, const UID& iid, void** out);

  // One tick of the animation timer.
  void OnTimer(int unused) override;

  Animator(const Animator&) = delete;
  Animator& operator=(const Animator&) = delete;

 protected:
  explicit Animator(IAnimateListener* listener = nullptr);

 private:
  bool Holds(const Animate* animate) const;
  // Leaves the timer, clears the clock and tells the listener.
  void StopPlaying(bool stopped);
  void ReleaseAnimates();

  IAnimateListener* listener_;
  std::uint32_t startTick_;  // tick of the start while playing; elapsed time while paused
  bool playing_;
  std::vector<Animate*> animates_;
};

}  // namespace UI
}  // namespace Helvar
