#pragma once
// What a layered window's surface learns of its window by itself, so that
// no owner has to tell it: whether the window is mapped, and that the
// server lost some of its pixels.
//
// A window the toolkit maps (a widget's) is followed through the widget's
// map and unmap, which come with the requests themselves: a picture can go
// out right after the map request, before the server's notice comes back.
// Its exposures, and the server's notice of its map, come through an event
// filter. Any other window is followed through the map and unmap notices
// its connection reads, whoever takes them off the queue afterwards; they
// are handed over at the next CatchUp.
// Runs on the thread that owns the connection.
#include <X11/Xlib.h>

#include <atomic>
#include <functional>

struct _GtkWidget;

namespace hlv::platform {

class WindowNotices {
 public:
  struct Handlers {
    std::function<void(bool mapped)> map_changed;
    std::function<void()> exposed;
  };

  // Starts following `window`; `handlers` are called on the connection's
  // thread, never from inside Xlib.
  WindowNotices(Display* display, ::Window window, Handlers handlers);
  ~WindowNotices();
  WindowNotices(const WindowNotices&) = delete;
  WindowNotices& operator=(const WindowNotices&) = delete;

  // Whether the window was mapped when the following began.
  bool mapped_at_start() const { return mapped_at_start_; }
  // Hands over the last map or unmap the connection read since the last
  // call. A window of the toolkit's has its notices handed over at once.
  void CatchUp();

 private:
  struct Events;
  void FollowWidget(_GtkWidget* widget);
  void FollowConnection();

  Display* display_;
  ::Window window_;
  Handlers handlers_;
  _GtkWidget* widget_ = nullptr;
  bool mapped_at_start_ = false;
  // The last notice read on a connection of the window's own, not yet
  // handed over: -1 none, 0 unmapped, 1 mapped. Written by Xlib as it reads.
  std::atomic<int> pending_{-1};
};

}  // namespace hlv::platform
