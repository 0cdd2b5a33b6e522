// The animator: its clock, the tick that walks the steps, and the start,
// pause, resume, stop and end transitions. Steps and listeners run
// arbitrary code (an End that clears the animator, a listener that
// destroys it), so every call out holds a reference on the animator and on
// the step, and a step's state is written only while it is still held.
#include <algorithm>

#include "helvar/Identifiers.h"
#include "helvar/ui/Animator.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/canvas/UiThread.h"
#include "ui/timers/LoanedVector.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

using Snapshot = std::vector<Hold<Animate>>;

// The steps of one walk, held while it runs.
class Take {
 public:
  explicit Take(const std::vector<Animate*>& animates) {
    for (Animate* animate : animates) held_->emplace_back(animate);
  }
  Snapshot::const_iterator begin() { return held_->begin(); }
  Snapshot::const_iterator end() { return held_->end(); }

 private:
  LoanedVector<Hold<Animate>> held_;
};

void LeaveTimer(TimerListener* listener) {
  if (AnimatorTimer* timer = AnimatorTimer::GetInstance()) timer->RemoveListener(listener);
}

}  // namespace

Animator::Animator(IAnimateListener* listener) : listener_(listener), startTick_(0), playing_(false) {
  if (listener_) listener_->AddRef();
}

// No reference may be taken here: the count is already gone.
Animator::~Animator() {
  if (IAnimateListener* listener = listener_) {
    listener_ = nullptr;
    listener->Release();
  }
  if (playing_) {
    LeaveTimer(this);
    playing_ = false;
  }
  ReleaseAnimates();
}

HLVRESULT Animator::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out,
                     {{HLV_ID_IUnknown, static_cast<Animator*>(this)},
                      {HLV_ID_IAnimator, static_cast<Animator*>(this)}});
}

HLVRESULT Animator::OnCreate(MODULE*, IUnknown*, const UID&, void**) { return S_OK; }

HLVRESULT Animator::SetAnimateListener(IAnimateListener* listener) {
  IAnimateListener* old = listener_;
  listener_ = listener;
  if (listener_) listener_->AddRef();
  if (old) old->Release();
  return S_OK;
}

bool Animator::Holds(const Animate* animate) const {
  return std::find(animates_.begin(), animates_.end(), animate) != animates_.end();
}

void Animator::StopPlaying(bool stopped) {
  LeaveTimer(this);
  startTick_ = 0;
  playing_ = false;
  if (listener_) {
    Hold<IAnimateListener> listener(listener_);
    listener.Get()->OnAnimatorStop(stopped);
  }
}

void Animator::ReleaseAnimates() {
  std::vector<Animate*> animates;
  animates.swap(animates_);
  for (Animate* animate : animates) animate->Release();
}

void Animator::OnTimer(int) {
  HLV_ASSERT_UI_THREAD();
  Hold<Animator> self(this);
  const std::uint32_t elapsed = AnimatorTick() - startTick_;
  bool active = false;
  for (const Hold<Animate>& held : Take(animates_)) {
    Animate* animate = held.Get();
    if (!Holds(animate)) continue;  // removed by an earlier step
    if (animate->state == Animate::WAITING) {
      if (elapsed <= animate->delay) {
        active = true;
        continue;
      }
      animate->state = Animate::RUNNING;
    }
    if (animate->state != Animate::RUNNING) continue;
    if (std::uint64_t{elapsed} < std::uint64_t{animate->delay} + animate->duration) {
      animate->Update(elapsed);
      active = true;
    } else if (animate->repeat) {
      // A repeating step without a duration stays at its start.
      animate->Update(animate->duration ? elapsed % animate->duration : 0);
      active = true;
    } else {
      animate->End(elapsed);
      if (Holds(animate)) animate->state = Animate::IDLE;
    }
  }
  if (!active && playing_) StopPlaying(false);
}

HLVRESULT Animator::Start() {
  HLV_ASSERT_UI_THREAD();
  AnimatorTimer* timer = AnimatorTimer::GetInstance();
  if (!timer) return E_FAIL;
  for (Animate* animate : animates_) animate->state = Animate::WAITING;
  if (!timer->AddListener(this)) return E_FAIL;
  playing_ = true;
  startTick_ = AnimatorTick();
  if (listener_) {
    Hold<Animator> self(this);
    Hold<IAnimateListener> listener(listener_);
    listener.Get()->OnAnimatorStart();
  }
  return S_OK;
}

HLVRESULT Animator::Pause() {
  if (!playing_) return E_FAIL;
  playing_ = false;
  startTick_ = AnimatorTick() - startTick_;
  LeaveTimer(this);
  return S_OK;
}

HLVRESULT Animator::Resume() {
  if (playing_) return E_FAIL;
  AnimatorTimer* timer = AnimatorTimer::GetInstance();
  if (!timer || !timer->AddListener(this)) return E_FAIL;
  playing_ = true;
  startTick_ = AnimatorTick() - startTick_;
  return S_OK;
}

HLVRESULT Animator::Stop() {
  if (!playing_) return S_OK;
  Hold<Animator> self(this);
  StopPlaying(true);
  return S_OK;
}

HLVRESULT Animator::End() {
  if (!playing_) return S_FALSE;
  Hold<Animator> self(this);
  const std::uint32_t elapsed = AnimatorTick() - startTick_;
  for (const Hold<Animate>& held : Take(animates_)) {
    Animate* animate = held.Get();
    if (!Holds(animate) || animate->state == Animate::IDLE) continue;
    animate->End(elapsed);
    if (Holds(animate)) animate->state = Animate::IDLE;
  }
  // An End may have stopped the animator already.
  if (playing_) StopPlaying(false);
  return S_OK;
}

HLVRESULT Animator::AddAnimate(Animate* animate, bool addRef) {
  if (!animate) return E_FAIL;
  animates_.push_back(animate);
  if (addRef) animate->AddRef();
  return S_OK;
}

HLVRESULT Animator::RemoveAnimate(Animate* animate) {
  const auto found = std::find(animates_.begin(), animates_.end(), animate);
  if (!animate || found == animates_.end()) return E_FAIL;
  animates_.erase(found);
  animate->Release();
  return S_OK;
}

HLVRESULT Animator::ClearAnimate() {
  Hold<Animator> self(this);
  if (playing_) StopPlaying(true);
  ReleaseAnimates();
  return S_OK;
}

HLVRESULT Animator::Destroy() {
  Hold<Animator> self(this);
  SetAnimateListener(nullptr);
  ClearAnimate();
  Release();
  return S_OK;
}

}  // namespace UI
}  // namespace Helvar
