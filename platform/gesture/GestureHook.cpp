// The hook thread: raw button events from its own X connection, read when
// poll says the connection or the stop eventfd is ready.
#include "platform/gesture/GestureHook.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/threads/ThreadId.h"
#include "platform/threads/ThreadName.h"

namespace hlv::platform {

namespace {

// Left releases sent by SendSyntheticLeftRelease that the hook has not seen
// yet.
std::atomic<int> pending_synthetic_releases{0};

Display* ToolkitDisplay() {
  GdkDisplay* display = gdk_display_get_default();
  return display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

bool IsWheel(int button) { return button >= 4 && button <= 7; }

}  // namespace

struct GestureHook::State {
  GestureHook::Handler handler;
  Display* display = nullptr;
  int xi_opcode = 0;
  int stop_fd = -1;
  std::atomic<std::uint64_t> events{0};
  std::atomic<int> thread_id{0};

  std::mutex mutex;
  std::condition_variable changed;
  bool ended = false;
  std::thread thread;

  ~State() {
    if (display) XCloseDisplay(display);
    if (stop_fd >= 0) close(stop_fd);
  }

  void Report(const XIRawEvent& raw) {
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

  void Run() {
    SetThreadName("HookThread");
    thread_id.store(static_cast<int>(CurrentThreadId()));
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {stop_fd, POLLIN, 0}};
    for (;;) {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        events.fetch_add(1, std::memory_order_relaxed);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != xi_opcode || !XGetEventData(display, &cookie)) continue;
        if (cookie.evtype == XI_RawButtonPress || cookie.evtype == XI_RawButtonRelease)
          Report(*static_cast<const XIRawEvent*>(cookie.data));
        XFreeEventData(display, &cookie);
      }
      if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
      if (fds[1].revents != 0) break;
      if (fds[0].revents & (POLLERR | POLLHUP)) break;
    }
    std::lock_guard<std::mutex> lock(mutex);
    ended = true;
    changed.notify_all();
  }

  // Raw events reach every client that selects them on the root, whatever
  // window the pointer is over; motion is not selected, so moving the mouse
  // never wakes the thread. The connection speaks XInput 2.1: to a 2.0
  // client the server sends raw events only while no grab is active, and a
  // press on any window that takes button presses starts one, so the
  // gesture's releases would never arrive.
  bool Watch() {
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
};

GestureHook::~GestureHook() { Stop(10000); }

bool GestureHook::Start(Handler handler) {
  if (state_) return false;
  Display* toolkit = ToolkitDisplay();
  if (!toolkit) return false;
  auto state = std::make_shared<State>();
  state->handler = std::move(handler);
  state->display = XOpenDisplay(DisplayString(toolkit));
  state->stop_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (!state->display || state->stop_fd < 0 || !state->Watch()) return false;
  // The thread keeps the state alive too: one left behind by Stop ends on
  // its own and frees it.
  state->thread = std::thread([state] { state->Run(); });
  state_ = std::move(state);
  return true;
}

bool GestureHook::Stop(int timeout_ms) {
  if (!state_) return true;
  std::shared_ptr<State> state = std::move(state_);
  const std::uint64_t one = 1;
  const bool woken = write(state->stop_fd, &one, sizeof one) == sizeof one;
  bool ended = false;
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    ended = woken && state->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return state->ended; });
  }
  if (ended) {
    state->thread.join();
  } else {
    state->thread.detach();
  }
  return ended;
}

std::uint64_t GestureHook::EventCount() const { return state_ ? state_->events.load() : 0; }

int GestureHook::ThreadId() const { return state_ ? state_->thread_id.load() : 0; }

void SendSyntheticLeftRelease() {
  Display* display = ToolkitDisplay();
  if (!display) return;
  pending_synthetic_releases.fetch_add(1);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

}  // namespace hlv::platform
