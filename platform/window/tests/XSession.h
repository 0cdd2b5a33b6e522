#pragma once
// Helpers for the tests that run real windows on a private X display.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process/tests/RunProgram.h"
#include "platform/window/LayeredFrame.h"

namespace hlv::platform::testing {

// Lets the server and the toolkit finish what is queued: a round trip, then
// every pending event dispatched, twice.
void Settle();

// Tries `done` until it holds or `seconds` pass, calling `between` after each
// failed try (the test's turn of its toolkit loop, a pause, or both); true
// when it held.
template <typename Done, typename Between>
bool PollUntil(Done done, Between between, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    between();
  }
  return true;
}

using hlv::testing::RunProgram;

// Runs a program (no shell) and returns what it wrote to its standard
// output; empty when it could not be started. With `errors`, its standard
// error is caught there instead of reaching the test's.
std::string ProgramOutput(const std::vector<std::string>& argv, std::string* errors = nullptr);

// The windows `xdotool search` finds with the given arguments, as it prints
// them (ids one a line), of its flags --onlyvisible, --sync, --name,
// --class and --classname; the tree is read here, as a window going away
// meanwhile ends xdotool's walk with nothing found.
std::string SearchWindows(const std::vector<std::string>& arguments);

// Whether the configuration scripts/xtest announced has a compositor; waits
// (bounded) until the compositor owns its selection.
bool ExpectCompositor();

// A window's place on the screen.
struct ScreenBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenBox& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};
std::ostream& operator<<(std::ostream& out, const ScreenBox& box);
// Where a window (its X id, as xdotool prints it) is on the screen, its
// frame not included; zero when it is unknown.
ScreenBox WindowBox(const std::string& id);
// Sends `window` (an X id) the close request a window manager's close box
// sends (WM_DELETE_WINDOW); false when the display could not be opened.
bool RequestClose(unsigned long window);
// The notification area's panel (scripts/xtest --tray); zero size until an
// icon is embedded in it.
ScreenBox TrayPanel();

// The window manager's client windows (X ids, as xdotool prints them),
// bottom to top.
std::vector<std::string> StackingOrder();
// Every window below the root (X ids as xdotool prints them) in the order
// the X server stacks the root's children (a window manager's frames),
// bottom to top: one window lies above another when its top-level window
// does. What the screen shows, where the window manager's own list
// (StackingOrder) may say otherwise.
std::vector<std::string> ServerStackingOrder();
// Where `id` lies in `order`; -1 when it is not there.
std::ptrdiff_t PlaceOf(const std::vector<std::string>& order, const std::string& id);

// The screen's RGB pixels of a rectangle, read with ImageMagick's import.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  std::uint32_t At(int x, int y) const;  // 0x00RRGGBB
};
Screenshot TakeScreenshot(int x, int y, int width, int height);

// Pictures compared with a stored reference. Captures and difference images
// go to the build's test-output folder, where a developer looks at them
// before storing a new reference.
//
// `name` in the build's test-output folder (made when missing).
std::string TestOutputPath(const std::string& name);
// A rectangle of the screen as a PNG; false when import failed.
bool CaptureScreen(const std::string& png, int x, int y, int width, int height);
// The whole screen as a PNG once two captures 100 ms apart are identical;
// false when it never settled within `seconds`. For a picture that has no
// reference (the bare desktop before a window comes); a picture with one
// waits with ScreenMatchesReference.
bool CaptureSettledScreen(const std::string& png, double seconds);
// ImageMagick's count of pixels differing by more than `fuzz` ("10%");
// -1 when compare failed (a missing file, pictures of other sizes).
long DifferingPixels(const std::string& a, const std::string& b, const std::string& fuzz);
// Whether `capture` matches `referenceInSource` (a path under the source
// folder) with at most `share` of its pixels differing beyond `fuzz`. The
// capture is kept in test-output under the reference's name, and on a
// mismatch a difference image beside it ("-diff.png").
::testing::AssertionResult MatchesReference(const std::string& capture, const std::string& referenceInSource,
                                            const std::string& fuzz = "10%", double share = 0.005);
// Where `window`, or its client area, is on the screen now, as the toolkit
// knows it.
ScreenBox WindowArea(const wxWindow& window);
ScreenBox ClientArea(const wxWindow& window);
// A tenth of a second's sleep: what a test that turns no toolkit loop of
// its own does between two looks at the screen.
void PauseBriefly();
// Captures `area` of the screen until the capture matches
// `referenceInSource` as MatchesReference judges, for up to `seconds`,
// calling `between` after each capture that does not (the test's turn of
// its toolkit loop, a pause, or both). Waiting for what the test compares,
// not for the screen to hold still, holds while something the tolerance
// forgives keeps changing (a text field's blinking caret) and however late
// a busy machine paints. `area` is asked anew before each capture, as a
// window manager may still move a window. The capture is kept as
// MatchesReference keeps it; the result is the last comparison's, with its
// difference image when it failed.
::testing::AssertionResult ScreenMatchesReference(const std::function<ScreenBox()>& area,
                                                  const std::string& referenceInSource, const std::string& fuzz = "10%",
                                                  double share = 0.005,
                                                  const std::function<void()>& between = PauseBriefly,
                                                  double seconds = 30);

// A bottom-up premultiplied picture for Push.
struct Picture {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Picture(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w * h), fill) {}
  std::uint32_t& At(int x, int y) { return pixels[static_cast<size_t>((height - 1 - y) * width + x)]; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>((height - 1 - y) * width + x)]; }
  PixelView View() const { return {pixels.data(), width, height, width * 4}; }
};

struct Message {
  MessageId id;
  WParam w;
  LParam l;
  bool operator==(const Message& o) const { return id == o.id && w == o.w && l == o.l; }
};
std::ostream& operator<<(std::ostream& out, const Message& m);

// A layered window that records every message its procedure receives and
// leaves the rest to the default procedure.
class RecordingFrame : public LayeredFrame {
 public:
  explicit RecordingFrame(const wxString& title) : LayeredFrame(nullptr, title) {}
  MessageResult WindowProc(MessageId message, WParam w, LParam l) override {
    messages.push_back({message, w, l});
    return LayeredFrame::WindowProc(message, w, l);
  }
  std::vector<Message> messages;
};

// Shows `frame` with `picture` at `position` and waits until it is mapped.
void ShowAt(LayeredFrame& frame, const Picture& picture, int x, int y, std::uint8_t alpha = 255);
// Shows `frame` with what it holds and waits until it is mapped.
void ShowViewable(LayeredFrame& frame);

// Watches the root window's children being mapped and unmapped, on a
// connection and thread of its own, stamping each event with the steady
// clock as it arrives; for override-redirect windows (a window manager
// reparents the others, whose frames it then sees).
class MapWatch {
 public:
  using Time = std::chrono::steady_clock::time_point;
  MapWatch();  // fails the test when the display cannot be opened
  ~MapWatch();
  MapWatch(const MapWatch&) = delete;
  MapWatch& operator=(const MapWatch&) = delete;
  // When `window` (an X id as xdotool prints it) was first mapped and last
  // unmapped; a default Time when it was not seen.
  Time Mapped(const std::string& window) const;
  Time Unmapped(const std::string& window) const;

  struct Parts;

 private:
  Parts* parts_;
};

}  // namespace hlv::platform::testing
