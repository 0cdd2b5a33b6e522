#pragma once
// The touch-gesture service: a thread of its own ("TouchServiceThr") that
// watches every touch screen and asks for the launcher when two fingers
// swipe down. Process-wide; the hotkey manager runs it while it is enabled.
namespace Helvar {

class TouchGestureService {
 public:
  // UI thread only. True when the service runs, also when the server has
  // no touch input (the thread logs it and ends; the service counts as
  // started until Stop).
  static bool Start();
  // Wakes the thread and waits for it at most 10 s; one that had ended on
  // its own or does not end is logged, the latter left to end on its own.
  // UI thread only.
  static void Stop();
  static bool Running();
};

}  // namespace Helvar
