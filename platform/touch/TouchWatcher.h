#pragma once
// The touch side of the desktop-wide gestures: a thread of its own with its
// own X connection that watches every touch screen (XInput 2.2 raw touch
// events on the root window, whichever program the touches land on) and
// the primary monitor's geometry, and hands each device's frame of touches
// to a handler on that thread.
#include <cstdint>
#include <functional>

#include "platform/xthread/XEventThread.h"

namespace hlv::platform {

struct TouchPoint {
  std::int32_t x;
  std::int32_t y;
};

// One device's touches after one of its raw events.
struct TouchFrame {
  int device;
  // Max − min of the device's X and Y axes; 0 when the device has none.
  std::int32_t rangeX;
  std::int32_t rangeY;
  // Its touches on the glass, in touch-id order, in device units counted
  // from the axes' minimum; owned by the watcher and valid during the call.
  const TouchPoint* points;
  int touching;
};

// The primary monitor as the desktop shows it: its mode's size in the
// current rotation, and that rotation (0 none, 1 90°, 2 180°, 3 270°).
struct ScreenGeometry {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int orientation = 0;
};

class TouchWatcher {
 public:
  // Runs on the watcher thread for each frame, with the geometry of the
  // moment.
  using Handler = std::function<void(const TouchFrame&, const ScreenGeometry&)>;

  enum class Started { kRunning, kNoConnection, kNoTouchInput };

  // Starts the thread (named `threadName`) on the toolkit's display. UI
  // thread only. kNoConnection without an X display or a thread;
  // kNoTouchInput when the server lacks XInput 2.2. Only kRunning leaves a
  // thread running.
  Started Start(const char* threadName, Handler handler);
  // Wakes the thread and waits for it at most `timeout_ms`; a thread that
  // does not end in time is left to end on its own (false). UI thread only.
  bool Stop(int timeout_ms) { return thread_.Stop(timeout_ms); }
  bool Running() const { return thread_.Running(); }

  // X events the running thread has read since Start: pointer motion never
  // adds to it.
  std::uint64_t EventCount() const { return thread_.EventCount(); }
  int ThreadId() const { return thread_.ThreadId(); }

 private:
  XEventThread thread_;  // stops the thread when the watcher goes
};

}  // namespace hlv::platform
