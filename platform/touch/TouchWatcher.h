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
  // Runs on the watcher thread when the server offers no touch input
  // (XInput 2.2) or no connection; the thread then ends.
  using Refused = std::function<void()>;

  enum class Started { kRunning, kNoConnection };

  // Starts the thread (named `threadName` once it watches) on the toolkit's
  // display; it connects and selects on its own. UI thread only.
  // kNoConnection without an X display or a thread; then nothing runs.
  Started Start(const char* threadName, Handler handler, Refused refused);
  // Wakes the thread and waits for it at most `timeout_ms`. False when it
  // had ended on its own (`refused`) or does not end in time (it is left to
  // end on its own). UI thread only.
  bool Stop(int timeout_ms) { return thread_.Stop(timeout_ms) == XEventThread::Stopped::kEnded; }
  bool Running() const { return thread_.Running(); }
  // Every touch from now on reaches the handler.
  bool Watching() const { return thread_.Watching(); }

  // X events the running thread has read since Start: pointer motion never
  // adds to it.
  std::uint64_t EventCount() const { return thread_.EventCount(); }
  int ThreadId() const { return thread_.ThreadId(); }

 private:
  XEventThread thread_;  // stops the thread when the watcher goes
};

}  // namespace hlv::platform
