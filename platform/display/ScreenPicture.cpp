#include "platform/display/ScreenPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <algorithm>

namespace hlv::platform {

namespace {

// Bit position of the lowest set bit of a colour mask.
int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

bool ReadScreen(int x, int y, int width, int height, std::uint32_t* pixels) {
  if (width <= 0 || height <= 0 || !pixels) return false;
  GdkDisplay* gdk_display = gdk_display_get_default();
  if (!gdk_display || !GDK_IS_X11_DISPLAY(gdk_display)) return false;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const int screen = DefaultScreen(display);
  std::fill_n(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
  // Only the part that lies on the screen can be read.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + width, DisplayWidth(display, screen));
  const int bottom = std::min(y + height, DisplayHeight(display, screen));
  if (right <= left || bottom <= top) return true;

  gdk_x11_display_error_trap_push(gdk_display);
  XImage* image = XGetImage(display, RootWindow(display, screen), left, top, static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  const bool failed = gdk_x11_display_error_trap_pop(gdk_display) != 0;
  if (!image) return false;
  if (failed) {
    XDestroyImage(image);
    return false;
  }
  const int red = ShiftOf(image->red_mask), green = ShiftOf(image->green_mask), blue = ShiftOf(image->blue_mask);
  const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                      image->blue_mask == 0xFF;
  for (int row = 0; row < bottom - top; ++row) {
    std::uint32_t* out = pixels + static_cast<std::size_t>(height - 1 - (row + top - y)) * width + (left - x);
    if (direct) {
      const auto* in = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::size_t>(row) * image->bytes_per_line);
      for (int column = 0; column < right - left; ++column) out[column] = in[column] | 0xFF000000u;
      continue;
    }
    for (int column = 0; column < right - left; ++column) {
      const unsigned long value = XGetPixel(image, column, row);
      out[column] = 0xFF000000u | ((value & image->red_mask) >> red & 0xFF) << 16 |
                    ((value & image->green_mask) >> green & 0xFF) << 8 | ((value & image->blue_mask) >> blue & 0xFF);
    }
  }
  XDestroyImage(image);
  return true;
}

}  // namespace hlv::platform
