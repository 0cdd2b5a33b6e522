#pragma once
// The touch-gesture service: a thread of its own ("TouchServiceThr") that
// watches every touch screen and asks for the launcher when two fingers
// swipe down. Process-wide; the hotkey manager runs it while it is enabled.
namespace Helvar {

class TouchGestureService {
 public:
  // UI thread only. True when the service runs, also when the server has
  // no touch input (logged; the service then counts as started with no
  // thread until Stop).
  static bool Start();
  // Wakes the thread and waits for it at most 10 s; one that does not end
  // is logged and left to end on its own. UI thread only.
  static void Stop();
  static bool Running();
};

}  // namespace Helvar
