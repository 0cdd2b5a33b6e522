// A small program with one window that names its process (_NET_WM_PID), as
// a game or an editor would: tests copy it under a name of their choice,
// start it and end it with a signal.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 300, 200, 0, 0,
                                            WhitePixel(display, DefaultScreen(display)));
  XStoreName(display, window, argc > 1 ? argv[1] : "pid window");
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XMapWindow(display, window);
  XFlush(display);
  for (;;) pause();
}
