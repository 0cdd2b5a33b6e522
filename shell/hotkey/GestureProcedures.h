#pragma once
// Recognising the mouse gestures from the button presses and releases of
// the whole desktop: the rocker (hold left, press right, move down, release
// both) and the single-button gestures (hold one button, move down,
// release). Runs on the hook thread; no allocation, no lock.
#include <cstdint>

namespace Helvar {

// A press or release as the hook reports it. Buttons are X numbers: 1 left,
// 2 middle, 3 right, 8 and 9 the extra buttons.
struct MouseButtonInput {
  bool press;
  int button;
  int y;
  // The left release the rocker had sent itself.
  bool synthetic;
};

struct GestureOutcome {
  // Release the left button in the program under the pointer (the rocker
  // has begun there: no drag or selection should follow it).
  bool sendLeftRelease = false;
  // The gesture is complete: ask for the launcher.
  bool showLauncher = false;
};

class GestureProcedures {
 public:
  // `gestureType`: 1 rocker; 2 left, 3 middle, 4 right, 5 first extra,
  // 6 second extra button.
  explicit GestureProcedures(std::int32_t gestureType) : gestureType_(gestureType) {}

  // `distance`: how far down (in pixels, strictly more) the pointer must
  // have moved between the arming press and the last release.
  GestureOutcome Feed(const MouseButtonInput& input, std::int32_t distance);

 private:
  GestureOutcome Rocker(const MouseButtonInput& input, std::int32_t distance);
  GestureOutcome Button(const MouseButtonInput& input, std::int32_t distance);
  bool Completed(int y, std::int32_t distance) const { return y - startY_ > distance; }

  std::int32_t gestureType_;
  std::uint32_t buttonMask_ = 0;  // rocker: 2 left, 4 right held
  bool armed_ = false;
  int startY_ = 0;
};

}  // namespace Helvar
