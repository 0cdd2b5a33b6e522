// The watcher thread: its connection opened and its events selected there,
// then events read when poll says the connection or the stop eventfd is
// ready.
#include "platform/xthread/XEventThread.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/threads/ThreadId.h"
#include "platform/threads/ThreadName.h"

namespace hlv::platform {

Display* ToolkitDisplay() {
  GdkDisplay* display = gdk_display_get_default();
  // GDK may run on another backend, such as Wayland, where the X11 macro must not be applied, so
  // the display's type is checked first.
  return display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

// Shared by the XEventThread object and the thread's lambda. Whichever lets go last runs the
// destructor, so the connection and the eventfd stay open as long as Read uses them.
struct XEventThread::State {
  std::string name;
  std::string display_name;
  XEventThread::Watch watch;
  XEventThread::Handler handler;
  XEventThread::Refused refused;
  Display* display = nullptr;  // the thread's own
  int stop_fd = -1;
  std::atomic<std::uint64_t> events{0};
  std::atomic<int> thread_id{0};
  std::atomic<bool> watching{false};

  std::mutex mutex;
  std::condition_variable changed;
  bool ended = false;
  bool watched = false;
  std::thread thread;

  ~State() {
    if (display) XCloseDisplay(display);
    if (stop_fd >= 0) close(stop_fd);
  }

  void Run() {
    thread_id.store(static_cast<int>(CurrentThreadId()));
    display = XOpenDisplay(display_name.c_str());
    const bool watches = display && watch(display);
    if (watches) {
      // Named once it watches: a thread that shows its name sees every
      // selected event from then on.
      SetThreadName(name.c_str());
      watching.store(true);
      Read();
      watching.store(false);
    } else if (refused) {
      refused();
    }
    // Both results are set under one lock, before the notify, so Stop never sees `ended` without
    // the matching `watched`.
    std::lock_guard<std::mutex> lock(mutex);
    ended = true;
    watched = watches;
    changed.notify_all();
  }

  void Read() {
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {stop_fd, POLLIN, 0}};
    for (;;) {
      // Drained before each poll: Xlib may already hold events in its own queue, and poll, which
      // looks only at the socket, would sleep on them. XPending also flushes requests still
      // buffered, such as the selections made by `watch`.
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        events.fetch_add(1, std::memory_order_relaxed);
        handler(display, event);
      }
      if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
      // The eventfd is never read, so a stop request stays pending until this check, which comes
      // only after the queue is empty.
      if (fds[1].revents != 0) break;
      if (fds[0].revents & (POLLERR | POLLHUP)) break;
    }
  }
};

XEventThread::~XEventThread() { Stop(10000); }

XEventThread::Started XEventThread::Start(const char* name, Watch watch, Handler handler, Refused refused) {
  // Holds until Stop clears state_, even if the thread has ended by itself; the new callbacks are
  // then dropped.
  if (state_) return Started::kRunning;
  Display* toolkit = ToolkitDisplay();
  if (!toolkit) return Started::kNoConnection;
  auto state = std::make_shared<State>();
  state->name = name;
  state->display_name = DisplayString(toolkit);
  state->watch = std::move(watch);
  state->handler = std::move(handler);
  state->refused = std::move(refused);
  state->stop_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (state->stop_fd < 0) return Started::kNoConnection;
  // The thread keeps the state alive too: one left behind by Stop ends on
  // its own and frees it.
  try {
    state->thread = std::thread([state] { state->Run(); });
  } catch (const std::system_error&) {
    return Started::kNoConnection;
  }
  state_ = std::move(state);
  return Started::kRunning;
}

XEventThread::Stopped XEventThread::Stop(int timeout_ms) {
  if (!state_) return Stopped::kEnded;
  // Emptied first, so from here on Running, EventCount and ThreadId report nothing running and a
  // second Stop returns at once.
  std::shared_ptr<State> state = std::move(state_);
  const std::uint64_t one = 1;
  const bool woken = write(state->stop_fd, &one, sizeof one) == sizeof one;
  bool ended = false, watched = false;
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    // The predicate also covers a thread that ended before this wait. A failed write skips the
    // wait, since nothing would wake the thread, and leads to the detach below.
    ended = woken && state->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return state->ended; });
    watched = state->watched;
  }
  if (!ended) {
    // Destroying a joinable std::thread would terminate the program; once detached, the lambda's
    // copy of the state keeps it valid for the thread.
    state->thread.detach();
    return Stopped::kLeftRunning;
  }
  state->thread.join();
  return watched ? Stopped::kEnded : Stopped::kNeverWatched;
}

bool XEventThread::Watching() const { return state_ && state_->watching.load(); }

std::uint64_t XEventThread::EventCount() const { return state_ ? state_->events.load() : 0; }

int XEventThread::ThreadId() const { return state_ ? state_->thread_id.load() : 0; }

}  // namespace hlv::platform
