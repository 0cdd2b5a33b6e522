#include "platform/window/ServerBackdrop.h"

#include <gdk/gdkx.h>
#include <wx/log.h>

#include <algorithm>

#include "platform/window/StagingImage.h"

namespace hlv::platform {
namespace {

// Rows composed per request: a band of a full-HD screen is half a megabyte
// of the server's memory.
constexpr int kBandRows = 64;

// Each cause is told once (`logged`): the launcher asks again at every show.
void LogRefusal(bool& logged, const char* cause) {
  if (logged) return;
  logged = true;
  wxLogWarning("The X server cannot keep the desktop's picture (%s): it is read into the program's memory instead.",
               cause);
}

}  // namespace

ServerBackdrop::ServerBackdrop(Display* display, ::Window window, Visual* visual)
    : display_(display), window_(window), visual_(visual) {}

ServerBackdrop::~ServerBackdrop() {
  ReleasePictures();
  if (window_picture_ == None) return;
  // The window may be gone before its surface (made again for a new visual).
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display_);
  if (gdk_display) gdk_x11_display_error_trap_push(gdk_display);
  XRenderFreePicture(display_, window_picture_);
  if (gdk_display) gdk_x11_display_error_trap_pop_ignored(gdk_display);
}

void ServerBackdrop::ReleasePictures() {
  captured_ = false;
  width_ = height_ = 0;
  if (screen_ == None && band_ == None) return;
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display_);
  // Some of them may never have been made: the server refused them.
  if (gdk_display) gdk_x11_display_error_trap_push(gdk_display);
  if (screen_picture_ != None) XRenderFreePicture(display_, screen_picture_);
  if (band_picture_ != None) XRenderFreePicture(display_, band_picture_);
  if (screen_ != None) XFreePixmap(display_, screen_);
  if (band_ != None) XFreePixmap(display_, band_);
  if (copy_gc_) XFreeGC(display_, copy_gc_);
  if (gdk_display) gdk_x11_display_error_trap_pop_ignored(gdk_display);
  screen_ = band_ = None;
  screen_picture_ = band_picture_ = None;
  copy_gc_ = nullptr;
}

bool ServerBackdrop::MakePictures(int width, int height) {
  ReleasePictures();
  // A refusal is known from the error only, which reaches this code through
  // the toolkit's trap; another connection's errors would end the program.
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display_);
  static bool logged_connection = false, logged_render = false, logged_format = false, logged_memory = false;
  if (!gdk_display) {
    LogRefusal(logged_connection, "not the toolkit's connection");
    return false;
  }
  int event_base = 0, error_base = 0;
  if (!XRenderQueryExtension(display_, &event_base, &error_base)) {
    LogRefusal(logged_render, "no RENDER extension");
    return false;
  }
  const int screen = DefaultScreen(display_);
  XRenderPictFormat* screen_format = XRenderFindVisualFormat(display_, DefaultVisual(display_, screen));
  XRenderPictFormat* window_format = XRenderFindVisualFormat(display_, visual_);
  if (!screen_format || !window_format) {
    LogRefusal(logged_format, "no RENDER format for the visuals");
    return false;
  }
  const ::Window root = RootWindow(display_, screen);
  const auto depth = static_cast<unsigned>(DefaultDepth(display_, screen));
  gdk_x11_display_error_trap_push(gdk_display);
  screen_ = XCreatePixmap(display_, root, static_cast<unsigned>(width), static_cast<unsigned>(height), depth);
  band_ = XCreatePixmap(display_, root, static_cast<unsigned>(width), kBandRows, depth);
  screen_picture_ = XRenderCreatePicture(display_, screen_, screen_format, 0, nullptr);
  band_picture_ = XRenderCreatePicture(display_, band_, screen_format, 0, nullptr);
  if (window_picture_ == None) window_picture_ = XRenderCreatePicture(display_, window_, window_format, 0, nullptr);
  XGCValues values{};
  values.subwindow_mode = IncludeInferiors;
  values.graphics_exposures = False;
  copy_gc_ = XCreateGC(display_, screen_, GCSubwindowMode | GCGraphicsExposures, &values);
  // The one round trip, at the first capture of a size.
  if (gdk_x11_display_error_trap_pop(gdk_display) != 0) {
    ReleasePictures();
    LogRefusal(logged_memory, "the server refused its memory");
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

bool ServerBackdrop::Capture(int x, int y, int width, int height) {
  captured_ = false;
  // Sizes on the wire are 16-bit.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  if ((screen_ == None || width != width_ || height != height_) && !MakePictures(width, height)) return false;
  const int screen = DefaultScreen(display_);
  const bool whole = x >= 0 && y >= 0 && x + width <= DisplayWidth(display_, screen) &&
                     y + height <= DisplayHeight(display_, screen);
  if (!whole) {
    const XRenderColor black{0, 0, 0, 0xFFFF};
    XRenderFillRectangle(display_, PictOpSrc, screen_picture_, &black, 0, 0, static_cast<unsigned>(width),
                         static_cast<unsigned>(height));
  }
  XCopyArea(display_, RootWindow(display_, screen), screen_, copy_gc_, x, y, static_cast<unsigned>(width),
            static_cast<unsigned>(height), 0, 0);
  captured_ = true;
  return true;
}

void ServerBackdrop::Draw(std::uint32_t colour, std::uint8_t alpha, RowRange rows) {
  if (!captured_) return;
  const int first = std::max(rows.first, 0);
  const int end = std::min(rows.first + rows.count, height_);
  if (end <= first) return;
  const auto width = static_cast<unsigned>(width_);
  const std::uint32_t folded = FoldAlpha(colour, alpha);
  if (folded == 0) {
    // The picture as it is: one request straight to the window.
    XRenderComposite(display_, PictOpSrc, screen_picture_, None, window_picture_, 0, first, 0, 0, 0, first, width,
                     static_cast<unsigned>(end - first));
    return;
  }
  // Render's colours are premultiplied, 16 bits a channel: c x 257 keeps
  // the 8-bit value exactly.
  const auto channel = [folded](int shift) { return static_cast<unsigned short>((folded >> shift & 0xFF) * 257); };
  const XRenderColor over{channel(16), channel(8), channel(0), channel(24)};
  for (int y = first; y < end; y += kBandRows) {
    const auto count = static_cast<unsigned>(std::min(kBandRows, end - y));
    XRenderComposite(display_, PictOpSrc, screen_picture_, None, band_picture_, 0, y, 0, 0, 0, 0, width, count);
    XRenderFillRectangle(display_, PictOpOver, band_picture_, &over, 0, 0, width, count);
    XRenderComposite(display_, PictOpSrc, band_picture_, None, window_picture_, 0, 0, 0, 0, 0, y, width, count);
  }
}

}  // namespace hlv::platform
