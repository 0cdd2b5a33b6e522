#include "platform/display/ScreenPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <gdk/gdkx.h>
#include <sys/ipc.h>
#include <sys/shm.h>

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

// A full screen through the socket costs tens of milliseconds at 1080p
// (before the launcher can map without a compositor); through shared memory
// a few. Null when shared memory cannot be used here; the caller then reads
// through the socket.
XImage* ReadShared(Display* display, Window root, int left, int top, unsigned width, unsigned height,
                   XShmSegmentInfo& segment) {
  if (!XShmQueryExtension(display)) return nullptr;
  const int screen = DefaultScreen(display);
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                                  ZPixmap, nullptr, &segment, width, height);
  if (!image) return nullptr;
  segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (segment.shmid < 0) {
    XDestroyImage(image);
    return nullptr;
  }
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  // Gone with the last detach, whatever happens next.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
    image->data = nullptr;
    XDestroyImage(image);
    return nullptr;
  }
  segment.readOnly = False;
  // A server that cannot reach the segment (another host) answers with an
  // error: then the socket it is.
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display);
  gdk_x11_display_error_trap_push(gdk_display);
  bool read = XShmAttach(display, &segment);
  if (read) {
    read = XShmGetImage(display, root, image, left, top, AllPlanes);
    XShmDetach(display, &segment);
  }
  read = gdk_x11_display_error_trap_pop(gdk_display) == 0 && read;
  if (!read) {
    shmdt(segment.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    return nullptr;
  }
  return image;
}

// Frees an image ReadShared or XGetImage made.
void Release(XImage* image, XShmSegmentInfo* segment) {
  if (segment) {
    shmdt(segment->shmaddr);
    image->data = nullptr;
  }
  XDestroyImage(image);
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

  const Window root = RootWindow(display, screen);
  const auto columns = static_cast<unsigned>(right - left), rows = static_cast<unsigned>(bottom - top);
  XShmSegmentInfo segment{};
  gdk_x11_display_error_trap_push(gdk_display);
  XImage* image = ReadShared(display, root, left, top, columns, rows, segment);
  XShmSegmentInfo* shared = image ? &segment : nullptr;
  if (!image) image = XGetImage(display, root, left, top, columns, rows, AllPlanes, ZPixmap);
  const bool failed = gdk_x11_display_error_trap_pop(gdk_display) != 0;
  if (!image) return false;
  if (failed) {
    Release(image, shared);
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
  Release(image, shared);
  return true;
}

}  // namespace hlv::platform
