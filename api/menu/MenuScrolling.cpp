/*
 * Turns mouse messages, wheel events and scroll-bar events into vertical scrolling of a menu.
 * HandleMessage offers a message to the scroll code first and passes it to the window unless that
 * code used it up. A left press records the scroll position and pointer from which later moves
 * work out a drag, so it has to come first; a release turns the recent speed into a fling. Flings
 * and wheel steps end in AnimateScroll, while a drag moves the view directly.
 */
#include "helvar/Resources.h"
#include "helvar/api/ItemBase.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/CommandEvent.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "menu/MenuScrollAnimate.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

constexpr UINT kMouseMove = 512;
constexpr UINT kLeftDown = 513;
constexpr UINT kLeftUp = 514;
constexpr UINT kMouseHover = 672;
constexpr std::int32_t kMouseWheel = 522;
constexpr WPARAM kLeftButton = 0x1;
constexpr std::uint32_t kVelocityWindow = 250;
constexpr std::uint32_t kFlingDuration = 400;
constexpr std::uint32_t kWheelDuration = 400;
constexpr int kWheelNotch = 120;

// The square a press may wander in before it becomes a drag, shared by
// every menu.
int ThresholdSide() {
  static const int side = static_cast<int>(10 * HLV_FACTOR_SCALE);
  return side;
}

// Each half is cast to a signed 16-bit number, as a captured pointer can be left of or above the
// window: 0xFFFF gives -1, not 65535.
Point ClientPoint(LPARAM l) {
  return Point{static_cast<std::int16_t>(l & 0xFFFF), static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
}

// Right and bottom edges lie outside: for a side of 10 around x 100, 95 to 104 are inside and 105
// starts a drag.
bool Inside(const Rect& rect, const Point& point) {
  return point.x >= rect.x && point.x < rect.Right() && point.y >= rect.y && point.y < rect.Bottom();
}

}  // namespace

HLVRESULT MenuBase::HandleMessage(UINT message, WPARAM w, LPARAM l) {
  if (!window_) return E_FAIL;
  Hold<IMessageHandler> self(this);
  if (HandleScrollMessage(message, w, l)) return S_OK;
  return window_->HandleMessage(message, w, l);
}

bool MenuBase::HandleScrollMessage(UINT message, WPARAM w, LPARAM l) {
  if (!menuView_) return false;
  // The menu measures speed on the animators' clock, so that a fling and
  // the motion it starts share one time.
  const std::uint32_t now = AnimatorTick();
  Point origin{0, 0};
  menuView_->GetHostPosition(origin);
  const Point client = ClientPoint(l);
  const Point point{client.x - origin.x, client.y - origin.y};
  switch (message) {
    case kLeftDown: {
      // A running animation is stopped before the position is read, or it would go on scrolling
      // against the drag.
      if (animator_) animator_->Stop();
      scrolling_ = false;
      menuView_->GetScrollPosition(pressScroll_);
      currentScroll_ = pressScroll_;
      pressPoint_ = point;
      velocityTick_ = now;
      velocityDistance_ = 0;
      const int side = ThresholdSide();
      threshold_ = Rect{point.x - side / 2, point.y - side / 2, side, side};
      return false;
    }
    case kMouseMove: {
      if ((w & kLeftButton) == 0) return false;
      if (!scrolling_ && !Inside(threshold_, point)) {
        window_->CaptureMouse();
        scrolling_ = true;
        if (selection_) selection_->Select(false);
        if (editing_) editing_->Edit(false);
      }
      if (!scrolling_) return false;
      // Measured from the press, not from the last move, so no error can add up: pressed at 100
      // with the scroll at 30, a pointer at 80 gives 10.
      const int y = pressScroll_.y + (point.y - pressPoint_.y);
      // A move more than 250 ms after the window began starts a new one, so that the fling follows
      // the latest motion and not the whole drag.
      if (now - velocityTick_ > kVelocityWindow) {
        velocityTick_ = now;
        velocityDistance_ = 0;
      }
      velocityDistance_ += y - currentScroll_.y;
      currentScroll_.y = y;
      menuView_->ScrollTo(currentScroll_);
      return false;
    }
    case kLeftUp: {
      if (!scrolling_) return false;
      scrolling_ = false;
      window_->ReleaseMouse();
      const std::uint32_t elapsed = now - velocityTick_;
      if (elapsed != 0) {
        // The distance covered in 120 ms at the measured speed: 50 px in 100 ms flings 60 px. Very
        // slow drags round to 0 and start no animation.
        const int fling = static_cast<int>(std::int64_t{velocityDistance_} * 120 / elapsed);
        if (fling != 0) AnimateScroll(currentScroll_, Point{currentScroll_.x, currentScroll_.y + fling}, kFlingDuration);
      }
      return true;
    }
    case kMouseHover:
      window_->Focus();
      return false;
    default:
      return false;
  }
}

HLVRESULT MenuBase::HandleEvent(Event& event) {
  if (!menuView_) return E_FAIL;
  Hold<IMessageHandler> self(this);
  switch (event.type) {
    case EVENT::COMMAND:
      return OnCommand(static_cast<CommandEvent&>(event).id);
    case EVENT::VSCROLL:
      return HandleVerticalScroll(event);
    case kMouseWheel:
      return HandleWheel(event);
    default:
      return menuView_->HandleEvent(event);
  }
}

HLVRESULT MenuBase::HandleVerticalScroll(Event& event) {
  auto& scroll = static_cast<ScrollEvent&>(event);
  if (scroll.GetRequest() != SCROLL_REQUEST::THUMB_POSITION) return E_FAIL;
  Point position;
  menuView_->GetScrollPosition(position);
  position.y = scroll.position;
  LayoutMenu(position);
  if (window_) window_->Update();
  menuView_->SetScrollPosition(position);
  return S_OK;
}

HLVRESULT MenuBase::HandleWheel(Event& event) {
  auto& wheel = static_cast<MouseEvent&>(event);
  if ((wheel.flags & 0x1) == 0 && animator_ && scrollAnimation_) {
    Point start;
    if (animator_->IsPlaying()) {
      // A notch during a running animation finishes it and goes on from its end, so quick notches
      // add up: with a pitch of 50, two of them from 0 reach 200.
      animator_->End();
      start = scrollAnimation_->end;
    } else {
      menuView_->GetScrollPosition(start);
    }
    // One notch of 120 moves two item pitches.
    const int step = static_cast<int>(std::int64_t{wheel.wheel} * itemPitch_ / (kWheelNotch / 2));
    AnimateScroll(start, Point{start.x, start.y + step}, kWheelDuration);
    if (selection_) selection_->Select(false);
    if (editing_) editing_->Edit(false);
  }
  return menuView_->HandleEvent(event);
}

}  // namespace UI
}  // namespace Helvar
