// show_probe: what a user sees of a window shown on Alt+S, measured from
// the X server's side.
//
//   show_probe presses PRESSES X Y PID   the hotkey PRESSES + 1 times, each
//       press followed by a second one that hides again; for each show the
//       time from the press to the window's map, to its first damage (a
//       frame pushed, which may still be fully transparent), to the first
//       changed screen pixel and to the last change before the screen
//       settles (fully shown). Prints one line: the first press's four
//       figures, the median and the 95th percentile of the others' (ms),
//       then the RSS, PSS and anonymous PSS of process PID after the first
//       show and after the last (kB), each read once that show is hidden
//       again: the screen settles while the menus and panels the show opens
//       are still being made.
//   show_probe grab START_NS X Y   presses Alt+S every 2 ms until a window
//       maps (the hotkey is taken), prints the ms since START_NS (a
//       CLOCK_REALTIME time in ns, as `date +%s%N` prints it), then hides
//       the window again.
//   show_probe cycles CYCLES   shows and hides CYCLES times, each step
//       waiting for the map (unmap), then for 200 ms without damage and at
//       least 600 ms since its press (the show's fade takes 250, the
//       hide's 400), without reading a pixel: the CPU the program and the
//       server spend on a show and a hide, taken around it by the caller.
//
// The screen is the shown window's area (both windows measured cover the
// whole screen); the probe reads the full row through Y and the full column
// through X, every millisecond and at each damage event, and a change of
// any of their pixels is a change of the screen. A damage event alone is no
// sign: with a compositor the change reaches the screen later, painted on a
// window the probe may not watch. Keep the pointer away from row and column.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long a show or a hide may take before the probe gives up. Only a
// broken program comes near it; a machine busy beside the bench makes each
// step slower but must not end the run.
constexpr int kPatienceMs = 20000;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Show {
  double map = -1, damage = -1, pixel = -1, full = -1;
};

class Probe {
 public:
  Probe(Display* display, int x, int y) : display_(display), x_(x), y_(y) {
    int error_base = 0;
    if (!XDamageQueryExtension(display_, &damage_event_, &error_base)) damage_event_ = -1;
    const Window root = DefaultRootWindow(display_);
    XSelectInput(display_, root, SubstructureNotifyMask);
    Watch(root);
    Window parent = 0, unused = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, root, &unused, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) Watch(children[i]);
      XFree(children);
    }
    XSync(display_, False);
  }
  bool HasDamage() const { return damage_event_ >= 0; }

  // The row through Y and the column through X, as the screen shows them.
  using Sample = std::vector<unsigned long>;
  Sample Look() {
    Sample pixels;
    const int width = DisplayWidth(display_, DefaultScreen(display_));
    const int height = DisplayHeight(display_, DefaultScreen(display_));
    Read(0, y_, width, 1, pixels);
    Read(x_, 0, 1, height, pixels);
    return pixels;
  }

  void PressAltS() {
    const KeyCode alt = XKeysymToKeycode(display_, XK_Alt_L), s = XKeysymToKeycode(display_, XK_s);
    XTestFakeKeyEvent(display_, alt, True, CurrentTime);
    XTestFakeKeyEvent(display_, s, True, CurrentTime);
    XTestFakeKeyEvent(display_, s, False, CurrentTime);
    XTestFakeKeyEvent(display_, alt, False, CurrentTime);
    XFlush(display_);
  }

  // One show: press, then events and looks until the screen has stayed as
  // it is for `settle_ms` after its first change. False after `limit_ms`.
  bool MeasureShow(Show& show, const Sample& baseline, int settle_ms, int limit_ms) {
    // What the last hide left in the queue is not this show's.
    XSync(display_, False);
    for (XEvent event; NextEvent(event, 0);)
      if (IsDamage(event)) TakeDamage(event);
    first_damage_.clear();
    const Clock::time_point pressed = Clock::now();
    PressAltS();
    Window shown = 0;
    Sample last = baseline;
    double last_change = -1, last_look = -1;
    for (;;) {
      const double now = MsSince(pressed);
      if (now > limit_ms) return false;
      if (show.pixel >= 0 && now - last_change >= settle_ms && show.map >= 0) break;
      XEvent event;
      const bool came = NextEvent(event, kLookMs);
      const double at = MsSince(pressed);
      // At each damage and at least every millisecond, not more often.
      if ((came && IsDamage(event)) || at - last_look >= kLookMs) {
        last_look = at;
        Sample pixels = Look();
        if (pixels != last) {
          last = std::move(pixels);
          last_change = MsSince(pressed);
          if (show.pixel < 0) show.pixel = last_change;
        }
      }
      if (!came) continue;
      if (event.type == MapNotify && !shown) {
        shown = event.xmap.window;
        show.map = at;
        Watch(shown);
        // A frame pushed while the map was on its way counts too.
        const auto early = first_damage_.find(shown);
        if (early != first_damage_.end()) show.damage = early->second;
      } else if (event.type == CreateNotify) {
        Watch(event.xcreatewindow.window);
      } else if (IsDamage(event)) {
        const Drawable drawable = TakeDamage(event);
        if (!shown) first_damage_.emplace(drawable, at);
        if (shown && drawable == shown && show.damage < 0) show.damage = at;
      }
    }
    show.full = last_change;
    if (show.damage < 0) show.damage = show.pixel;
    return true;
  }

  // Presses every 2 ms until a window maps; that window, and in `taken` the
  // CLOCK_REALTIME time in ns of its map. 0 after `limit_ms`.
  Window PressUntilMapped(long long& taken, int limit_ms) {
    const Clock::time_point start = Clock::now();
    while (MsSince(start) < limit_ms) {
      PressAltS();
      XEvent event;
      const Clock::time_point pressed = Clock::now();
      while (MsSince(pressed) < 2 && NextEvent(event, 2)) {
        if (event.type == CreateNotify) Watch(event.xcreatewindow.window);
        if (IsDamage(event)) TakeDamage(event);
        if (event.type != MapNotify) continue;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        taken = now.tv_sec * 1000000000LL + now.tv_nsec;
        return event.xmap.window;
      }
    }
    return 0;
  }

  bool Viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
  }

  // The second press: until the screen is back at `baseline` and the
  // window unmapped.
  bool Hide(const Sample& baseline, int limit_ms) {
    const Clock::time_point pressed = Clock::now();
    PressAltS();
    bool unmapped = false, back = false;
    while (!(unmapped && back)) {
      if (MsSince(pressed) > limit_ms) return false;
      XEvent event;
      if (!NextEvent(event, 100)) {
        back = Look() == baseline;
        continue;
      }
      if (event.type == UnmapNotify) unmapped = true;
      if (event.type == CreateNotify) Watch(event.xcreatewindow.window);
      if (IsDamage(event)) {
        TakeDamage(event);
        back = Look() == baseline;
      }
    }
    return true;
  }

  // A press, then the map (or the unmap when `map` is false), 200 ms
  // without damage and at least `least_ms` since the press: a compositor's
  // painting of a fade may reach no window the probe watches, and a press
  // while the show still runs is not taken. False after `limit_ms`.
  bool Step(bool map, int least_ms, int limit_ms) {
    const Clock::time_point pressed = Clock::now();
    PressAltS();
    bool seen = false;
    Clock::time_point quiet_since = pressed;
    while (!seen || MsSince(quiet_since) < 200 || MsSince(pressed) < least_ms) {
      if (MsSince(pressed) > limit_ms) return false;
      XEvent event;
      if (!NextEvent(event, 20)) continue;
      if (event.type == (map ? MapNotify : UnmapNotify)) seen = true;
      if (event.type == CreateNotify) Watch(event.xcreatewindow.window);
      if (IsDamage(event)) {
        TakeDamage(event);
        quiet_since = Clock::now();
      }
    }
    return true;
  }

 private:
  bool IsDamage(const XEvent& event) const {
    return damage_event_ >= 0 && event.type == damage_event_ + XDamageNotify;
  }
  // Takes the damage reported (the next one is reported again); the
  // drawable it was on.
  Drawable TakeDamage(const XEvent& event) {
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    XDamageSubtract(display_, damage.damage, None, None);
    return damage.drawable;
  }

  // Appends the pixels of the rectangle to `pixels`; nothing when the
  // server refuses the read.
  void Read(int x, int y, int width, int height, Sample& pixels) {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return;
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
    XDestroyImage(image);
  }

  void Watch(Window window) {
    if (damage_event_ < 0 || damages_.count(window)) return;
    // Input-only windows hold no pixels; a window gone meanwhile answers
    // with an error that the handler set in main ignores.
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes) || attributes.c_class == InputOnly) return;
    damages_[window] = XDamageCreate(display_, window, XDamageReportNonEmpty);
  }

  // The next event, waiting at most `ms` for one; false when none came.
  bool NextEvent(XEvent& event, int ms) {
    if (!XPending(display_)) {
      pollfd descriptor{ConnectionNumber(display_), POLLIN, 0};
      if (poll(&descriptor, 1, std::max(ms, 0)) <= 0 || !XPending(display_)) return false;
    }
    XNextEvent(display_, &event);
    return true;
  }

  static constexpr int kLookMs = 1;
  Display* display_;
  int x_, y_;
  int damage_event_ = -1;
  std::map<Window, Damage> damages_;
  // Per show: each window's first damage before the map was seen (ms).
  std::map<Window, double> first_damage_;
};

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

// "RSS PSS ANONYMOUS-PSS" in kB from /proc/PID/smaps_rollup. The last is
// the part no other process can share (heap, stacks, written library
// data), so it does not move with what else runs on the machine.
std::string Memory(const char* pid) {
  std::FILE* file = std::fopen((std::string("/proc/") + pid + "/smaps_rollup").c_str(), "r");
  if (!file) return "-1 -1 -1";
  long rss = -1, pss = -1, anonymous = -1;
  char line[256];
  while (std::fgets(line, sizeof line, file)) {
    std::sscanf(line, "Rss: %ld kB", &rss);
    std::sscanf(line, "Pss: %ld kB", &pss);
    std::sscanf(line, "Pss_Anon: %ld kB", &anonymous);
  }
  std::fclose(file);
  return std::to_string(rss) + " " + std::to_string(pss) + " " + std::to_string(anonymous);
}

int Presses(int presses, int x, int y, const char* pid) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  Probe probe(display, x, y);
  if (!probe.HasDamage()) {
    std::fprintf(stderr, "show_probe: the X server has no DAMAGE extension\n");
    return 1;
  }
  const Probe::Sample baseline = probe.Look();
  std::vector<Show> shows;
  std::string after_first;
  for (int press = 0; press <= presses; ++press) {
    Show show;
    if (!probe.MeasureShow(show, baseline, 300, kPatienceMs)) {
      std::fprintf(stderr, "show_probe: press %d showed nothing within %d s\n", press + 1, kPatienceMs / 1000);
      return 1;
    }
    shows.push_back(show);
    if (!probe.Hide(baseline, kPatienceMs)) {
      std::fprintf(stderr, "show_probe: press %d did not hide the window\n", press + 1);
      return 1;
    }
    if (press == 0) after_first = Memory(pid);
  }
  auto column = [&](double Show::*field, double share) {
    std::vector<double> warm;
    for (std::size_t i = 1; i < shows.size(); ++i) warm.push_back(shows[i].*field);
    return Percentile(warm, share);
  };
  const Show& first = shows.front();
  std::printf("%.2f %.2f %.2f %.2f", first.map, first.damage, first.pixel, first.full);
  for (const double share : {0.5, 0.95})
    std::printf(" %.2f %.2f %.2f %.2f", column(&Show::map, share), column(&Show::damage, share),
                column(&Show::pixel, share), column(&Show::full, share));
  std::printf(" %s %s\n", after_first.c_str(), Memory(pid).c_str());
  XCloseDisplay(display);
  return 0;
}


int Grab(long long start_ns, int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  Probe probe(display, x, y);
  const Probe::Sample baseline = probe.Look();
  long long taken = 0;
  const Window shown = probe.PressUntilMapped(taken, 60000);
  if (!shown) {
    std::fprintf(stderr, "show_probe: no window mapped on Alt+S within a minute\n");
    return 1;
  }
  std::printf("%.2f\n", static_cast<double>(taken - start_ns) / 1e6);
  // Past the show, then hidden again for what follows (a press sent just
  // after the map may have hidden it already).
  const timespec pause{0, 800000000};
  nanosleep(&pause, nullptr);
  if (probe.Viewable(shown)) probe.Hide(baseline, kPatienceMs);
  XCloseDisplay(display);
  return 0;
}

int Cycles(int cycles) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  Probe probe(display, 0, 0);
  for (int cycle = 0; cycle < cycles; ++cycle) {
    for (const bool map : {true, false}) {
      if (probe.Step(map, 600, kPatienceMs)) continue;
      std::fprintf(stderr, "show_probe: cycle %d did not %s the window within %d s\n", cycle + 1, map ? "map" : "unmap",
                   kPatienceMs / 1000);
      return 1;
    }
  }
  XCloseDisplay(display);
  return 0;
}

// `text` as a whole number from `least` to `most`; false (with the reason on
// stderr) for anything else, so that a bad argument is refused instead of
// measuring nonsense.
bool ParseNumber(const char* name, const char* text, long long least, long long most, long long& value) {
  errno = 0;
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || value < least || value > most) {
    std::fprintf(stderr, "show_probe: %s must be a whole number from %lld to %lld, not \"%s\"\n", name, least, most,
                 text);
    return false;
  }
  return true;
}

constexpr const char* kUsage =
    "usage: show_probe presses PRESSES X Y PID | show_probe grab START_NS X Y | show_probe cycles CYCLES\n";

}  // namespace

int main(int argc, char** argv) {
  // Windows come and go while the probe watches them.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const std::string mode = argc > 1 ? argv[1] : "";
  long long presses = 0, x = 0, y = 0, pid = 0, start = 0;
  if (mode == "presses" && argc == 6) {
    if (!ParseNumber("PRESSES", argv[2], 0, 100000, presses) || !ParseNumber("X", argv[3], 0, INT_MAX, x) ||
        !ParseNumber("Y", argv[4], 0, INT_MAX, y) || !ParseNumber("PID", argv[5], 1, INT_MAX, pid)) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    return Presses(static_cast<int>(presses), static_cast<int>(x), static_cast<int>(y), argv[5]);
  }
  if (mode == "grab" && argc == 5) {
    if (!ParseNumber("START_NS", argv[2], 0, LLONG_MAX, start) || !ParseNumber("X", argv[3], 0, INT_MAX, x) ||
        !ParseNumber("Y", argv[4], 0, INT_MAX, y)) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    return Grab(start, static_cast<int>(x), static_cast<int>(y));
  }
  if (mode == "cycles" && argc == 3) {
    if (!ParseNumber("CYCLES", argv[2], 1, 100000, presses)) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    return Cycles(static_cast<int>(presses));
  }
  std::fputs(kUsage, stderr);
  return 2;
}
