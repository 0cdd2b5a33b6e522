#include "shell/hotkey/GestureProcedures.h"

namespace Helvar {

namespace {

constexpr std::uint32_t kLeft = 2;
constexpr std::uint32_t kRight = 4;

// The X button of a single-button gesture type; 0 for none.
int GestureButton(std::int32_t gestureType) {
  switch (gestureType) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 8;
    case 6: return 9;
    default: return 0;
  }
}

bool IsGestureButton(int button) { return (button >= 1 && button <= 3) || button == 8 || button == 9; }

}  // namespace

GestureOutcome GestureProcedures::Feed(const MouseButtonInput& input, std::int32_t distance) {
  return gestureType_ == 1 ? Rocker(input, distance) : Button(input, distance);
}

GestureOutcome GestureProcedures::Rocker(const MouseButtonInput& input, std::int32_t distance) {
  GestureOutcome outcome;
  if (input.button != 1 && input.button != 3) return outcome;
  if (input.press) {
    if (input.button == 1) {
      buttonMask_ = kLeft;
      armed_ = false;
    } else if (buttonMask_ == kLeft) {
      buttonMask_ = kLeft | kRight;
      armed_ = true;
      startY_ = input.y;
      outcome.sendLeftRelease = true;
    }
    return outcome;
  }
  if (input.synthetic) return outcome;
  buttonMask_ &= ~(input.button == 1 ? kLeft : kRight);
  if (!armed_) return outcome;
  if (buttonMask_ == 0) {
    outcome.showLauncher = Completed(input.y, distance);
    // Over, whatever the outcome: a later plain right click must not finish
    // a gesture that failed here.
    armed_ = false;
  }
  return outcome;
}

GestureOutcome GestureProcedures::Button(const MouseButtonInput& input, std::int32_t distance) {
  GestureOutcome outcome;
  if (!IsGestureButton(input.button)) return outcome;
  if (input.press) {
    // Any other button pressed meanwhile disarms the gesture.
    armed_ = input.button == GestureButton(gestureType_);
    startY_ = input.y;
  } else if (armed_ && Completed(input.y, distance)) {
    outcome.showLauncher = true;
    armed_ = false;
  }
  return outcome;
}

}  // namespace Helvar
