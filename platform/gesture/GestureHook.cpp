// The hook thread: raw button events read from its own X connection.
#include "platform/gesture/GestureHook.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <memory>

namespace hlv::platform {

namespace {

// Left releases sent by SendSyntheticLeftRelease that the hook has not seen
// yet.
std::atomic<int> pending_synthetic_releases{0};

bool IsWheel(int button) { return button >= 4 && button <= 7; }

void Report(Display* display, const XIRawEvent& raw, const GestureHook::Handler& handler) {
  const int button = static_cast<int>(raw.detail);
  if (IsWheel(button)) return;
  Window root = 0, child = 0;
  int x = 0, y = 0, window_x = 0, window_y = 0;
  unsigned int mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &window_x, &window_y, &mask);
  const bool press = raw.evtype == XI_RawButtonPress;
  bool synthetic = false;
  if (button == 1) {
    if (press) {
      // A synthetic release still owed now would belong to a gesture that
      // is over (the server drops a release of a button the XTest device
      // never pressed): never let it claim a later real release.
      pending_synthetic_releases.store(0);
    } else {
      int pending = pending_synthetic_releases.load();
      while (pending > 0 && !pending_synthetic_releases.compare_exchange_weak(pending, pending - 1)) {
      }
      synthetic = pending > 0;
    }
  }
  handler(RawButton{press, button, x, y, synthetic});
}

// Raw events reach every client that selects them on the root, whatever
// window the pointer is over; motion is not selected, so moving the mouse
// never wakes the thread. The connection speaks XInput 2.1: to a 2.0
// client the server sends raw events only while no grab is active, and a
// press on any window that takes button presses starts one, so the
// gesture's releases would never arrive.
bool Watch(Display* display, int& xi_opcode) {
  int event_base = 0, error_base = 0;
  if (!XQueryExtension(display, "XInputExtension", &xi_opcode, &event_base, &error_base)) return false;
  int major = 2, minor = 1;
  if (XIQueryVersion(display, &major, &minor) != Success) return false;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawButtonRelease);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  XSync(display, False);
  return true;
}

}  // namespace

bool GestureHook::Start(Handler handler) {
  if (thread_.Running()) return false;
  // Written by the watch, read after it on the same thread.
  auto opcode = std::make_shared<int>(0);
  const XEventThread::Started started = thread_.Start(
      "HookThread", [opcode](Display* display) { return Watch(display, *opcode); },
      [opcode, handler = std::move(handler)](Display* display, XEvent& event) {
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != *opcode || !XGetEventData(display, &cookie)) return;
        if (cookie.evtype == XI_RawButtonPress || cookie.evtype == XI_RawButtonRelease)
          Report(display, *static_cast<const XIRawEvent*>(cookie.data), handler);
        XFreeEventData(display, &cookie);
      });
  return started == XEventThread::Started::kRunning;
}

void SendSyntheticLeftRelease() {
  Display* display = ToolkitDisplay();
  if (!display) return;
  pending_synthetic_releases.fetch_add(1);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

}  // namespace hlv::platform
