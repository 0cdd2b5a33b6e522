// A surface on a connection of its own (the boot animation's kind of
// window): its owner maps and unmaps the window with plain requests, takes
// the server's notices off the queue itself and never tells the surface;
// the pictures it pushes while the window is mapped are on screen.
#include <gtest/gtest.h>

#include "ScreenMatch.h"

#include <X11/Xlib.h>

#include "platform/window/OverrideRedirectWindow.h"
#include "platform/window/X11Surface.h"

#include <memory>

namespace hlv::platform::testing {
namespace {

constexpr int kX = 70, kY = 50, kW = 120, kH = 80;

// Two bands, so that the picture goes out as rows and not as a fill.
Picture Bands(std::uint32_t top, std::uint32_t bottom) {
  Picture picture(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) picture.At(x, y) = y < kH / 2 ? top : bottom;
  return picture;
}

struct OwnWindow {
  Display* display = XOpenDisplay(nullptr);
  ::Window window = 0;
  Colormap colormap = 0;
  std::unique_ptr<X11Surface> surface;

  explicit OwnWindow(bool composited) {
    const OverrideRedirectWindow made = CreateOverrideRedirectWindow(display, kX, kY, kW, kH, composited);
    window = made.window;
    colormap = made.colormap;
    surface = std::make_unique<X11Surface>(display, window, made.visual, made.depth,
                                           made.perPixel ? SurfaceMode::kComposited : SurfaceMode::kOpaque);
    surface->Resize(kW, kH);
  }
  ~OwnWindow() {
    surface.reset();
    XDestroyWindow(display, window);
    if (colormap) XFreeColormap(display, colormap);
    XCloseDisplay(display);
  }
  void Push(const Picture& picture) {
    surface->Push(picture.View(), 255, RowRange{0, kH}, true);
    surface->ApplyShape();
    XFlush(display);
  }
  void Expect(const Picture& picture) {
    ReferenceScreen expected(0);
    expected.Source(picture, kX, kY);
    ExpectScreen(kX, kY, kW, kH, expected);
  }
};

TEST(OwnConnectionSurfaceTest, PicturesOfAWindowItsOwnerMapsAreOnScreen) {
  OwnWindow own(ExpectCompositor());
  ASSERT_TRUE(own.display);
  const Picture first = Bands(0xFF3399CCu, 0xFFCC9933u), second = Bands(0xFF66CC33u, 0xFF3333CCu);
  XMapRaised(own.display, own.window);
  AwaitStructure(own.display, own.window, MapNotify);
  own.Push(first);
  own.Expect(first);
  // Shown again: the surface followed the unmap and the map.
  XUnmapWindow(own.display, own.window);
  AwaitStructure(own.display, own.window, UnmapNotify);
  XMapRaised(own.display, own.window);
  AwaitStructure(own.display, own.window, MapNotify);
  own.Push(second);
  own.Expect(second);
}

}  // namespace
}  // namespace hlv::platform::testing
