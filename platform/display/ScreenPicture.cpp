/*
 * Reads a rectangle of the X11 root window and offers it row by row. Read first tries an image in
 * memory shared with the X server, which is kept for further reads of the same size, and falls
 * back to XGetImage over the connection. Where the shared pixels already have the right layout,
 * Row points straight into them; otherwise they are converted into a buffer of their own. Both
 * buffers live in Memory and are reused, so a new Read invalidates earlier rows.
 */
#include "platform/display/ScreenPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <gdk/gdkx.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <vector>

namespace hlv::platform {

namespace {

// Bit position of the lowest set bit of a colour mask.
int ShiftOf(unsigned long mask) {
  // A mask of 0xFF00 gives 8; an empty mask gives 0 instead of looping for ever.
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Pixels as they are in memory: 32 bits, red, green and blue bytes.
bool IsDirect(const XImage& image) {
  return image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 &&
         image.blue_mask == 0xFF;
}

// Copies `image` (opaque 0xFFRRGGBB) to `out`, `stride` pixels a row.
void Convert(const XImage& image, std::uint32_t* out, std::size_t stride) {
  const int red = ShiftOf(image.red_mask), green = ShiftOf(image.green_mask), blue = ShiftOf(image.blue_mask);
  for (int row = 0; row < image.height; ++row, out += stride) {
    // Such pixels lack only the opaque top byte, so whole rows are copied without a call to
    // XGetPixel for each pixel.
    if (IsDirect(image)) {
      const auto* in = reinterpret_cast<const std::uint32_t*>(image.data + static_cast<std::size_t>(row) * image.bytes_per_line);
      for (int column = 0; column < image.width; ++column) out[column] = in[column] | 0xFF000000u;
      continue;
    }
    for (int column = 0; column < image.width; ++column) {
      const unsigned long value = XGetPixel(const_cast<XImage*>(&image), column, row);
      // Each colour is masked out, moved down to bit 0, and put at its fixed place in the result:
      // red at 16, green at 8, blue at 0.
      out[column] = 0xFF000000u | ((value & image.red_mask) >> red & 0xFF) << 16 |
                    ((value & image.green_mask) >> green & 0xFF) << 8 | ((value & image.blue_mask) >> blue & 0xFF);
    }
  }
}

}  // namespace

// Owns the shared segment and the converted picture, and records which of them the last read left
// its rows in.
struct ScreenReader::Memory {
  ~Memory() { ReleaseShared(); }

  // The kept shared image of `width` x `height` on `display`; null when the
  // server cannot share memory with us (then never tried again).
  XImage* Shared(GdkDisplay* gdk_display, Display* x_display, int width, int height) {
    // The server fills an image of fixed size, so another size or connection needs a new one.
    if (image && (display != x_display || image->width != width || image->height != height)) ReleaseShared();
    if (image || shared_refused) return image;
    // Assumed until everything has worked: each early return below then leaves the refusal in
    // place, and only the end of the function takes it back.
    shared_refused = true;
    if (!XShmQueryExtension(x_display)) return nullptr;
    const int screen = DefaultScreen(x_display);
    // The image keeps a pointer to the segment record: this object's own.
    XShmSegmentInfo& info = segment;
    info = XShmSegmentInfo{};
    XImage* made = XShmCreateImage(x_display, DefaultVisual(x_display, screen),
                                   static_cast<unsigned>(DefaultDepth(x_display, screen)), ZPixmap, nullptr, &info,
                                   static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!made) return nullptr;
    // The size comes from the image's own bytes_per_line, which may include padding, not from the
    // width.
    info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(made->bytes_per_line) * static_cast<std::size_t>(height),
                        IPC_CREAT | 0600);
    if (info.shmid < 0) {
      XDestroyImage(made);
      return nullptr;
    }
    info.shmaddr = made->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    // Gone with the last detach, whatever happens next.
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (info.shmaddr == reinterpret_cast<char*>(-1)) {
      made->data = nullptr;
      XDestroyImage(made);
      return nullptr;
    }
    info.readOnly = False;
    // A server that cannot reach the segment (another host) answers with
    // an error: then the socket it is.
    gdk_x11_display_error_trap_push(gdk_display);
    XShmAttach(x_display, &info);
    // XShmAttach only queues the request. Popping the trap waits for the server, so the result is
    // certain before the image is used.
    if (gdk_x11_display_error_trap_pop(gdk_display) != 0) {
      shmdt(info.shmaddr);
      made->data = nullptr;
      XDestroyImage(made);
      return nullptr;
    }
    shared_refused = false;
    display = x_display;
    image = made;
    return image;
  }

  void ReleaseShared() {
    if (!image) return;
    XShmDetach(display, &segment);
    // Waits until the server has handled the detach before this process gives up its own mapping.
    XSync(display, False);
    shmdt(segment.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
  }

  // The connection the segment is attached on, needed again to detach it.
  Display* display = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  bool shared_refused = false;
  // The picture where the shared image cannot serve as it is.
  std::vector<std::uint32_t> plain;
  // Start of the last picture, in either the shared image or `plain`; null when there is none.
  // `stride` counts bytes, and `height` is the requested one, the limit for Row.
  const std::uint8_t* rows = nullptr;
  std::size_t stride = 0;
  int height = 0;
};

ScreenReader::ScreenReader() : memory_(std::make_unique<Memory>()) {}
// Defined here because unique_ptr needs the complete Memory to delete it, and the header only
// declares that type.
ScreenReader::~ScreenReader() = default;

const std::uint32_t* ScreenReader::Row(int y) const {
  if (!memory_->rows || y < 0 || y >= memory_->height) return nullptr;
  return reinterpret_cast<const std::uint32_t*>(memory_->rows + static_cast<std::size_t>(y) * memory_->stride);
}

bool ScreenReader::Read(int x, int y, int width, int height) {
  Memory& memory = *memory_;
  // Cleared first, because the memory it points to may be released or overwritten below. A read
  // that fails then leaves no picture behind.
  memory.rows = nullptr;
  if (width <= 0 || height <= 0) return false;
  GdkDisplay* gdk_display = gdk_display_get_default();
  if (!gdk_display || !GDK_IS_X11_DISPLAY(gdk_display)) return false;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  // Only the part that lies on the screen can be read.
  const int left = std::max(x, 0), top = std::max(y, 0);
  // With x = -16 and a width of 64, left becomes 0 and right 48: 48 columns are read and the first
  // 16 stay black.
  const int right = std::min(x + width, DisplayWidth(display, screen));
  const int bottom = std::min(y + height, DisplayHeight(display, screen));
  const bool whole = left == x && top == y && right == x + width && bottom == y + height;

  XImage* image = nullptr;
  bool shared = false;
  // XShmGetImage fills the entire image and fails if the rectangle reaches beyond the screen, so
  // only a whole one goes this way.
  if (whole) {
    gdk_x11_display_error_trap_push(gdk_display);
    image = memory.Shared(gdk_display, display, width, height);
    shared = image && XShmGetImage(display, root, image, x, y, AllPlanes);
    // The trap is popped on the left of && so that it happens even when nothing was read; each
    // push needs its pop.
    shared = gdk_x11_display_error_trap_pop(gdk_display) == 0 && shared;
    if (!shared) image = nullptr;
  }
  gdk_x11_display_error_trap_push(gdk_display);
  if (!image && right > left && bottom > top)
    image = XGetImage(display, root, left, top, static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top),
                      AllPlanes, ZPixmap);
  const bool failed = gdk_x11_display_error_trap_pop(gdk_display) != 0;
  auto release = [&] {
    // The shared image belongs to Memory and is kept for the next read; only one made by XGetImage
    // is destroyed here.
    if (image && !shared) XDestroyImage(image);
  };
  // No image is an error only for a rectangle wholly on the screen. One that lies entirely outside
  // has nothing to read and comes out black.
  if (failed || (!image && whole)) {
    release();
    return false;
  }
  memory.height = height;
  if (shared && IsDirect(*image)) {
    memory.rows = reinterpret_cast<const std::uint8_t*>(image->data);
    memory.stride = static_cast<std::size_t>(image->bytes_per_line);
    return true;
  }
  // Everything starts as opaque black, so whatever the image does not cover needs no further work.
  // The vector keeps its capacity, so a picture no larger than before allocates nothing.
  memory.plain.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
  // The image goes where its part of the rectangle lies: for Read(-16, -8, 64, 32) that is 8 rows
  // of 64 and 16 columns in, pixel 528.
  if (image)
    Convert(*image, memory.plain.data() + static_cast<std::size_t>(top - y) * width + (left - x),
            static_cast<std::size_t>(width));
  release();
  memory.rows = reinterpret_cast<const std::uint8_t*>(memory.plain.data());
  memory.stride = static_cast<std::size_t>(width) * 4;
  return true;
}

}  // namespace hlv::platform
