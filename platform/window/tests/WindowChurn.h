#pragma once
// Windows coming and going on the display while a test looks for its own,
// as the boxes and menus of a test's earlier rows do.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <atomic>
#include <deque>
#include <thread>

namespace hlv::platform::testing {

// Makes and maps windows on a connection of its own as fast as the server
// takes them, each destroyed a few dozen windows later, until it is
// destroyed: a search that walks the window tree meanwhile keeps meeting
// windows that are gone.
class WindowChurn {
 public:
  WindowChurn()
      : thread_([this] {
          Display* display = XOpenDisplay(nullptr);
          if (!display) return;
          std::deque<::Window> living;
          while (!stop_) {
            const ::Window window =
                XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
            XStoreName(display, window, "churn");
            XMapWindow(display, window);
            living.push_back(window);
            if (living.size() > 40) {
              XDestroyWindow(display, living.front());
              living.pop_front();
              ++gone_;
            }
            XSync(display, False);
            ++made_;
          }
          XCloseDisplay(display);
        }) {}
  ~WindowChurn() {
    stop_ = true;
    thread_.join();
  }
  long Made() const { return made_; }
  // Its thread may start late on a busy machine: a test that needs windows
  // to have gone while it looked waits for this.
  long Gone() const { return gone_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> made_{0};
  std::atomic<long> gone_{0};
  std::thread thread_;
};

}  // namespace hlv::platform::testing
