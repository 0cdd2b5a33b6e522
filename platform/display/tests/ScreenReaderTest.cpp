// Pictures of a private screen whose root is painted #204080: the whole
// screen through the kept shared memory (read twice, the second time into
// the same memory, after the screen changed), and a rectangle that lies
// partly off the screen, whose outside reads black.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <cstdint>

#include "platform/display/ScreenPicture.h"

namespace hlv::platform {
namespace {

constexpr std::uint32_t kRoot = 0x204080;

Display* XDisplayOfToolkit() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// Counts the pixels of rows [top, bottom) x columns [left, right) of the
// last read whose colour is not `rgb`.
int Differing(const ScreenReader& reader, int left, int top, int right, int bottom, std::uint32_t rgb) {
  int differing = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) differing += (reader.Row(y)[x] & 0xFFFFFF) != rgb;
  return differing;
}

// Paints a rectangle of the root itself (no window in the way) and waits
// until the server has done it.
void PaintRoot(int x, int y, int width, int height, unsigned long rgb) {
  Display* display = XDisplayOfToolkit();
  GC gc = XCreateGC(display, DefaultRootWindow(display), 0, nullptr);
  XSetForeground(display, gc, rgb);
  XFillRectangle(display, DefaultRootWindow(display), gc, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
  XFreeGC(display, gc);
  XSync(display, False);
}

TEST(ScreenReaderTest, ReadsTheWholeScreenAgainIntoTheSameMemory) {
  Display* display = XDisplayOfToolkit();
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  ScreenReader reader;
  ASSERT_TRUE(reader.Read(0, 0, width, height));
  EXPECT_EQ(Differing(reader, 0, 0, width, height, kRoot), 0);
  EXPECT_EQ(reader.Row(height), nullptr);
  const std::uint32_t* first = reader.Row(0);

  PaintRoot(10, 20, 30, 40, 0xC0FFEE);
  ASSERT_TRUE(reader.Read(0, 0, width, height));
  EXPECT_EQ(reader.Row(0), first) << "the second read of the size reuses the memory";
  EXPECT_EQ(Differing(reader, 10, 20, 40, 60, 0xC0FFEE), 0) << "what the screen shows now";
  EXPECT_EQ(Differing(reader, 40, 0, width, height, kRoot), 0);
  EXPECT_EQ(Differing(reader, 0, 60, width, height, kRoot), 0);
}

TEST(ScreenReaderTest, ReadsBlackOutsideTheScreen) {
  Display* display = XDisplayOfToolkit();
  const int width = DisplayWidth(display, DefaultScreen(display));
  ScreenReader reader;
  // 16 columns and 8 rows off the left and top edges, 4 columns off the right.
  ASSERT_TRUE(reader.Read(-16, -8, 64, 32));
  EXPECT_EQ(Differing(reader, 0, 0, 64, 8, 0), 0);
  EXPECT_EQ(Differing(reader, 0, 8, 16, 32, 0), 0);
  EXPECT_EQ(Differing(reader, 16, 8, 64, 32, kRoot), 0);
  EXPECT_EQ(reader.Row(31)[20] >> 24, 0xFFu) << "black and the screen read opaque where converted";
  ASSERT_TRUE(reader.Read(width - 60, 0, 64, 16));
  EXPECT_EQ(Differing(reader, 0, 0, 60, 16, kRoot), 0);
  EXPECT_EQ(Differing(reader, 60, 0, 64, 16, 0), 0);
  EXPECT_FALSE(reader.Read(0, 0, 0, 10));
  EXPECT_EQ(reader.Row(0), nullptr);
}

}  // namespace
}  // namespace hlv::platform
