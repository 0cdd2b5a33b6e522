// The root's SubstructureNotify events read on a thread of their own.
#include "XSession.h"  // before Xlib, whose macros would rename parts of the test framework

#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace hlv::platform::testing {

// Once the constructor has started the thread, that thread alone reads from the connection. The
// two maps are written there and read by the test's thread, so both sides take the mutex.
struct MapWatch::Parts {
  Display* display = nullptr;
  std::thread thread;
  std::atomic<bool> stop{false};
  mutable std::mutex mutex;
  std::map<unsigned long, Time> mapped, unmapped;

  void Run() {
    pollfd watched{ConnectionNumber(display), POLLIN, 0};
    while (!stop) {
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        const Time now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(mutex);
        // The first map of a window is kept, as emplace leaves an existing entry alone, but the
        // last unmap: mapped at 1 and 3, unmapped at 2 and 4 gives 1 and 4.
        if (event.type == MapNotify) mapped.emplace(event.xmap.window, now);
        if (event.type == UnmapNotify) unmapped[event.xunmap.window] = now;
      }
      // The timeout bounds how long the destructor waits for the loop to see the stop flag when no
      // events come.
      poll(&watched, 1, 20);
    }
  }

  // The window is given as text, decimal or 0x hexadecimal (base 0). One not seen yet gives a
  // default Time.
  Time Find(const std::map<unsigned long, Time>& times, const std::string& window) const {
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = times.find(std::stoul(window, nullptr, 0));
    return found == times.end() ? Time{} : found->second;
  }
};

MapWatch::MapWatch() : parts_(new Parts) {
  parts_->display = XOpenDisplay(nullptr);
  if (!parts_->display) {
    ADD_FAILURE() << "cannot open the display";
    return;
  }
  XSelectInput(parts_->display, DefaultRootWindow(parts_->display), SubstructureNotifyMask);
  // The server has the event selection before the constructor returns, so a window mapped right
  // afterwards is not missed.
  XSync(parts_->display, False);
  parts_->thread = std::thread([this] { parts_->Run(); });
}

MapWatch::~MapWatch() {
  parts_->stop = true;
  // The thread must have ended before its connection is closed. If the display did not open, there
  // is no thread to join.
  if (parts_->thread.joinable()) parts_->thread.join();
  if (parts_->display) XCloseDisplay(parts_->display);
  delete parts_;
}

MapWatch::Time MapWatch::Mapped(const std::string& window) const { return parts_->Find(parts_->mapped, window); }

MapWatch::Time MapWatch::Unmapped(const std::string& window) const { return parts_->Find(parts_->unmapped, window); }

}  // namespace hlv::platform::testing
