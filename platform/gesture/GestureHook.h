#pragma once
// The mouse side of the desktop-wide gestures: a thread of its own with its
// own X connection that watches every button press and release on the
// desktop (XInput 2 raw events on the root window), whichever program is
// under the pointer. X cannot hold a press back from that program, so the
// hook only observes.
#include <cstdint>
#include <functional>

#include "platform/xthread/XEventThread.h"

namespace hlv::platform {

// One button press or release seen by the hook.
struct RawButton {
  bool press;
  // X button number: 1 left, 2 middle, 3 right, 8 and 9 the extra buttons.
  // Wheel steps (4 to 7) never reach the handler.
  int button;
  // Pointer position on the root window when the hook read the event.
  int x;
  int y;
  // A left release this program sent itself (SendSyntheticLeftRelease).
  bool synthetic;
};

class GestureHook {
 public:
  // Runs on the hook thread for each press and release, in order.
  using Handler = std::function<void(const RawButton&)>;

  // Starts the thread ("HookThread") on the toolkit's display; UI thread
  // only. False when it runs already or cannot start (no X display). The
  // thread connects and selects the presses on its own (Watching); on a
  // server without XInput 2.1 it ends without watching.
  bool Start(Handler handler);
  // Wakes the thread and waits for it at most `timeout_ms`; a thread that
  // does not end in time is left to end on its own (false). UI thread only.
  bool Stop(int timeout_ms) { return thread_.Stop(timeout_ms) != XEventThread::Stopped::kLeftRunning; }
  bool Running() const { return thread_.Running(); }
  // Every press and release from now on reaches the handler.
  bool Watching() const { return thread_.Watching(); }

  // X events the running thread has read from its connection since Start:
  // pointer motion never adds to it.
  std::uint64_t EventCount() const { return thread_.EventCount(); }
  // The kernel id of the running thread (for its CPU time); 0 when none
  // runs or it has not begun yet.
  int ThreadId() const { return thread_.ThreadId(); }

 private:
  XEventThread thread_;  // stops the thread when the hook goes
};

// Releases the left button as if the user had let it go (XTest), so that
// the program under the pointer ends a drag or selection the gesture
// started. The running hook reports the release with `synthetic` set. UI
// thread only.
void SendSyntheticLeftRelease();

}  // namespace hlv::platform
