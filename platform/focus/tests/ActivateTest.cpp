// A window kept above the others is activated in answer to a real hotkey
// press, with the press's time, while another window has the focus: under
// openbox through _NET_ACTIVE_WINDOW, without a window manager directly.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>

#include "platform/focus/Activate.h"
#include "platform/hotkey/GlobalHotkey.h"
#include "platform/process/tests/RunProgram.h"

namespace hlv::platform {
namespace {

Display* XDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// The frame must be realized first, since GTK has no X window for it before that; the test calls
// this only after both frames are shown.
Window XWindowOf(wxFrame& frame) { return GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(frame.GetHandle()))); }

// True just for the exact value "wm"; with the variable unset or set to anything else, the checks
// expect no window manager.
bool UnderWindowManager() {
  const char* config = std::getenv("HLV_XTEST_WM");
  return config && std::string(config) == "wm";
}

// Pumps GTK and wx by hand until `done` holds or `ms` has passed. `done` is asked after the events
// of each round are handled, so it sees their effects.
template <class Done>
bool RunLoopUntil(Done done, int ms = 15000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    // A round trip: the server has handled all earlier requests, and the events they caused there
    // are queued before the drain below.
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    wxTheApp->ProcessPendingEvents();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Takes any property type, so it reads window lists as well as atom lists. A missing property
// gives an empty list, and items past the 64th are not read.
std::vector<Atom> AtomList(Window window, const char* property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> atoms;
  if (XGetWindowProperty(XDisplay(), window, XInternAtom(XDisplay(), property, False), 0, 64, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    // Xlib hands format 32 items over as longs, 8 bytes each on 64-bit Linux, so stepping by 32
    // bits would split them.
    const long* values = reinterpret_cast<const long*>(data);
    atoms.assign(values, values + count);
  }
  if (data) XFree(data);
  return atoms;
}

// The window the server or the window manager calls active.
Window ActiveWindow() {
  if (UnderWindowManager()) {
    const std::vector<Atom> active = AtomList(DefaultRootWindow(XDisplay()), "_NET_ACTIVE_WINDOW");
    return active.empty() ? None : active[0];
  }
  // With no window manager to keep the root property, the server's input focus is the answer.
  Window focus = None;
  int revert = 0;
  XGetInputFocus(XDisplay(), &focus, &revert);
  return focus;
}

bool IsManaged(Window window) {
  for (Atom client : AtomList(DefaultRootWindow(XDisplay()), "_NET_CLIENT_LIST"))
    if (client == window) return true;
  return false;
}

bool IsAbove(Window window) {
  const Atom above = XInternAtom(XDisplay(), "_NET_WM_STATE_ABOVE", False);
  for (Atom atom : AtomList(window, "_NET_WM_STATE"))
    if (atom == above) return true;
  return false;
}

TEST(ActivateTest, AHotkeyPressBringsAWindowKeptAboveToTheFocus) {
  // The frames ask for places that do not overlap: this one spans x 50 to 350 and y 50 to 250, the
  // target starts at x 400. The click at 150,120 therefore lands in this one.
  auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(50, 50), wxSize(300, 200));
  auto* target = new wxFrame(nullptr, wxID_ANY, "target", wxPoint(400, 50), wxSize(300, 200), wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP);
  target->Show();
  other->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return other->IsShownOnScreen() && target->IsShownOnScreen(); }));
  // Under load the window manager may still be framing and placing the
  // windows: a click before that misses them.
  if (UnderWindowManager()) {
    ASSERT_TRUE(RunLoopUntil([&] { return IsManaged(XWindowOf(*other)) && IsManaged(XWindowOf(*target)); }));
  }
  // The user works in the other window.
  ASSERT_EQ(hlv::testing::RunProgram({"xdotool", "mousemove", "150", "120", "click", "1"}), 0);
  ActivateWindow(*other, CurrentTime, false);
  ASSERT_TRUE(RunLoopUntil([&] { return ActiveWindow() == XWindowOf(*other); })) << "the other window has the focus";

  // Zero stands for a press that has not arrived yet.
  std::uint32_t pressed_at = 0;
  target->Bind(wxEVT_HOTKEY, [&](wxKeyEvent& event) { pressed_at = static_cast<std::uint32_t>(event.GetTimestamp()); });
  ASSERT_TRUE(RegisterHotKey(target, 0, hotkey_modifier::kAlt, 'S'));
  ASSERT_EQ(hlv::testing::RunProgram({"xdotool", "key", "alt+s"}), 0);
  ASSERT_TRUE(RunLoopUntil([&] { return pressed_at != 0; }));

  // The press came after the click in the other window, so its time is the newer one.
  ActivateWindow(*target, pressed_at, true);
  EXPECT_TRUE(RunLoopUntil([&] { return ActiveWindow() == XWindowOf(*target); }))
      << "active 0x" << std::hex << ActiveWindow() << ", target 0x" << XWindowOf(*target);
  if (UnderWindowManager()) {
    // Activation lifts the above state and then asks for it again; the window manager answers in
    // its own time, hence the wait.
    EXPECT_TRUE(RunLoopUntil([&] { return IsAbove(XWindowOf(*target)); }));
  }

  UnregisterHotKey(target, 0);
  other->Destroy();
  target->Destroy();
  // The condition never holds, so this pumps for the full 50 ms and lets the deferred destruction
  // of the frames run.
  RunLoopUntil([] { return false; }, 50);
}

}  // namespace
}  // namespace hlv::platform
