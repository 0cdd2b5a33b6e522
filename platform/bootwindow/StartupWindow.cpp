/*
 * Shows frames in an override-redirect window that covers the primary monitor, over an X
 * connection of its own. Create builds the connection, the window and the drawing surface in that
 * order, and gives null if one of them fails. Show, Push and Hide then all work on the same Parts,
 * which release everything when the window object goes.
 */
#include "platform/bootwindow/StartupWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/Names.h"
#include "platform/monitor/PrimaryMonitor.h"
#include "platform/window/OverrideRedirectWindow.h"
#include "platform/window/X11Surface.h"
#include "platform/xthread/XEventThread.h"

namespace hlv::platform {

struct StartupWindow::Parts {
  Display* display = nullptr;
  ::Window window = 0;
  Colormap colormap = 0;
  std::unique_ptr<X11Surface> surface;

  // Runs in reverse order of creation: the surface was built on the window and the display, and
  // the connection must close last because the other calls go through it. The null checks cover a
  // Create that stopped halfway.
  ~Parts() {
    surface.reset();
    if (window) XDestroyWindow(display, window);
    if (colormap) XFreeColormap(display, colormap);
    if (display) XCloseDisplay(display);
  }
};

namespace {

constexpr char kClass[] = "StartupWindow";

// Narrows each character to one byte, which is valid UTF-8 only while the name stays within ASCII.
std::string DisplayNameUtf8() {
  std::string name;
  for (const wchar_t* c = names::kDisplayName; *c; ++c) name += static_cast<char>(*c);  // ASCII
  return name;
}

// The title is set twice: XStoreName writes the older WM_NAME, and _NET_WM_NAME carries it as
// UTF-8 for window managers that follow EWMH.
void Name(Display* display, ::Window window) {
  XClassHint hint{const_cast<char*>(kClass), const_cast<char*>(kClass)};
  XSetClassHint(display, window, &hint);
  const std::string title = DisplayNameUtf8();
  XStoreName(display, window, title.c_str());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

}  // namespace

StartupWindow::StartupWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

StartupWindow::~StartupWindow() = default;

std::unique_ptr<StartupWindow> StartupWindow::Create(const std::string& displayName, bool layered) {
  auto parts = std::make_unique<Parts>();
  parts->display = XOpenDisplay(displayName.c_str());
  if (!parts->display) return nullptr;
  Display* display = parts->display;
  const int screen = DefaultScreen(display);
  const MonitorBox monitor = PrimaryMonitor(display);

  // Per-pixel transparency is asked for only when a compositor runs to blend it. What was really
  // obtained, made.perPixel, then decides the surface mode and layered_, not the caller's wish.
  const OverrideRedirectWindow made =
      CreateOverrideRedirectWindow(display, monitor.x, monitor.y, static_cast<unsigned>(monitor.width),
                                   static_cast<unsigned>(monitor.height), layered && CompositorRunning(display, screen));
  // Both are handed over before the check, so a colormap made without a window is still freed.
  parts->window = made.window;
  parts->colormap = made.colormap;
  if (!parts->window) return nullptr;
  Name(display, parts->window);
  parts->surface = std::make_unique<X11Surface>(display, parts->window, made.visual, made.depth,
                                                made.perPixel ? SurfaceMode::kComposited : SurfaceMode::kOpaque);
  if (!parts->surface->Resize(monitor.width, monitor.height)) return nullptr;
  std::unique_ptr<StartupWindow> window(new StartupWindow(std::move(parts)));
  window->width_ = monitor.width;
  window->height_ = monitor.height;
  window->layered_ = made.perPixel;
  return window;
}

void StartupWindow::Show() {
  XMapRaised(parts_->display, parts_->window);
  AwaitStructure(parts_->display, parts_->window, MapNotify);
}

std::string StartupWindow::ToolkitDisplayName() {
  Display* toolkit = ToolkitDisplay();
  return toolkit ? DisplayString(toolkit) : std::string();
}

// Sends all rows from 0 to height_ each time. Xlib queues requests, so without the flush the frame
// could wait in the client's buffer until some later call.
void StartupWindow::Push(const PixelView& frame) {
  parts_->surface->Push(frame, 255, RowRange{0, height_}, true);
  parts_->surface->ApplyShape();
  XFlush(parts_->display);
}

void StartupWindow::Hide() {
  XUnmapWindow(parts_->display, parts_->window);
  AwaitStructure(parts_->display, parts_->window, UnmapNotify);
}

}  // namespace hlv::platform
