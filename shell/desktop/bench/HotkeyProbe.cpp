// hotkey_probe RUNS X Y: presses Alt+S through XTEST RUNS + 1 times and, for
// each press that shows a window, measures the time from the press to the
// first change of the root pixel (X, Y) as the screen shows it; a second
// press hides the window again and the probe waits for the pixel to come
// back. Prints the first press after start on its own, then the median and
// 95th percentile of the others, in milliseconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

unsigned long RootPixel(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

void PressAltS(Display* display) {
  const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L), s = XKeysymToKeycode(display, XK_s);
  XTestFakeKeyEvent(display, alt, True, CurrentTime);
  XTestFakeKeyEvent(display, s, True, CurrentTime);
  XTestFakeKeyEvent(display, s, False, CurrentTime);
  XTestFakeKeyEvent(display, alt, False, CurrentTime);
  XFlush(display);
}

// Milliseconds until the pixel differs from (or, with `back`, equals)
// `baseline`; negative after `limit_ms`.
double WaitForPixel(Display* display, int x, int y, unsigned long baseline, bool back, Clock::time_point start,
                    int limit_ms) {
  for (;;) {
    const bool same = RootPixel(display, x, y) == baseline;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (same == back) return ms;
    if (ms > limit_ms) return -1;
  }
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: hotkey_probe RUNS X Y\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]), x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const unsigned long baseline = RootPixel(display, x, y);
  std::vector<double> warm;
  double first = -1;
  for (int run = 0; run <= runs; ++run) {
    const Clock::time_point pressed = Clock::now();
    PressAltS(display);
    const double shown = WaitForPixel(display, x, y, baseline, false, pressed, 5000);
    if (shown < 0) {
      std::fprintf(stderr, "hotkey_probe: press %d changed nothing on screen\n", run + 1);
      return 1;
    }
    if (run == 0)
      first = shown;
    else
      warm.push_back(shown);
    // Past the show animation, then hidden again and settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    PressAltS(display);
    if (WaitForPixel(display, x, y, baseline, true, Clock::now(), 5000) < 0) {
      std::fprintf(stderr, "hotkey_probe: press %d did not hide the window\n", run + 1);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  std::printf("%8.2f %8.2f %8.2f\n", first, Percentile(warm, 0.5), Percentile(warm, 0.95));
  XCloseDisplay(display);
  return 0;
}
