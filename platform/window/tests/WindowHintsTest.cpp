// What the window manager and the pointer learn about a layered window:
// its state hints, read back from the server, and the cursor the server
// shows over it.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "XSession.h"

namespace hlv::platform::testing {
namespace {

Display* XDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// The atom names in the window's _NET_WM_STATE.
std::vector<std::string> WindowState(const LayeredFrame& frame) {
  Display* display = XDisplay();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<std::string> names;
  if (XGetWindowProperty(display, NativeXWindow(frame), XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False,
                         XA_ATOM, &type, &format, &count, &after, &data) != Success)
    return names;
  const Atom* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count; ++i) {
    char* name = XGetAtomName(display, atoms[i]);
    names.emplace_back(name);
    XFree(name);
  }
  if (data) XFree(data);
  std::sort(names.begin(), names.end());
  return names;
}

// The sprite the server shows at the pointer: its size, hot spot and
// pixels.
std::vector<unsigned long> CursorAtPointer() {
  Settle();
  XFixesCursorImage* image = XFixesGetCursorImage(XDisplay());
  if (!image) return {};
  std::vector<unsigned long> sprite = {image->width, image->height, image->xhot, image->yhot};
  sprite.insert(sprite.end(), image->pixels, image->pixels + std::size_t{image->width} * image->height);
  XFree(image);
  return sprite;
}

TEST(WindowHintsTest, ToolWindowsStayOffTheTaskBarAndPagerAndKeepTheirBand) {
  // Toolkit windows delete themselves after Destroy.
  auto& tool = *new LayeredFrame(nullptr, "tool");
  auto& above = *new LayeredFrame(nullptr, "above");
  above.SetToolWindow(false);
  above.SetStackBand(StackBand::kAbove);
  ShowAt(tool, Picture(20, 20, 0xFF00FF00), 20, 900);
  ShowAt(above, Picture(20, 20, 0xFF00FF00), 60, 900);
  EXPECT_EQ(WindowState(tool),
            (std::vector<std::string>{"_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_SKIP_TASKBAR"}));
  EXPECT_EQ(WindowState(above), std::vector<std::string>{"_NET_WM_STATE_ABOVE"});
  tool.Destroy();
  above.Destroy();
  Settle();
}

TEST(WindowHintsTest, StockCursorZeroIsTheDefaultCursor) {
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(XDisplay(), &event_base, &error_base)) GTEST_SKIP() << "the server has no XFixes";
  auto& frame = *new LayeredFrame(nullptr, "cursor");
  ShowAt(frame, Picture(60, 60, 0xFF336699), 900, 100);
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", "10", "1000"}), 0);
  const std::vector<unsigned long> desktop = CursorAtPointer();
  ASSERT_FALSE(desktop.empty());
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", "930", "130"}), 0);

  EXPECT_TRUE(frame.SetStockCursor(20));  // the diagonal resize cursor
  const std::vector<unsigned long> resize = CursorAtPointer();
  EXPECT_NE(resize, desktop);
  EXPECT_TRUE(frame.SetStockCursor(0));
  EXPECT_EQ(CursorAtPointer(), desktop);
  EXPECT_FALSE(frame.SetStockCursor(-1));
  EXPECT_FALSE(frame.SetStockCursor(wxCURSOR_MAX));
  EXPECT_EQ(CursorAtPointer(), desktop);
  frame.Destroy();
  Settle();
}

}  // namespace
}  // namespace hlv::platform::testing
