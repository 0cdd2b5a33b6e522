#pragma once
// A picture of part of the screen kept by the X server, and a window's
// content composed from it there: the picture under a colour of constant
// opacity, as a compositor would blend a translucent window over what it
// covers. No pixel of either passes through this process. Runs on the
// toolkit's thread and connection.
#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <cstdint>

#include "platform/window/PixelView.h"

namespace hlv::platform {

class ServerBackdrop {
 public:
  // For `window` (of `visual`) on the toolkit's `display`.
  ServerBackdrop(Display* display, ::Window window, Visual* visual);
  ~ServerBackdrop();
  ServerBackdrop(const ServerBackdrop&) = delete;
  ServerBackdrop& operator=(const ServerBackdrop&) = delete;

  // Copies what the screen shows in the rectangle (root coordinates);
  // parts off the screen are black. The server's memory for it is kept
  // from one capture of the same size to the next. False (logged once per
  // cause) when the server cannot keep the picture: no RENDER extension,
  // no memory, or not the toolkit's connection.
  bool Capture(int x, int y, int width, int height);
  bool IsCaptured() const { return captured_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws `rows` of the picture with the premultiplied `colour` at `alpha`
  // over it into the window's top-left corner, every pixel opaque. Each
  // band of rows reaches the window in one request, composed beforehand,
  // so that the screen never shows the undimmed picture between two
  // frames of a fade.
  void Draw(std::uint32_t colour, std::uint8_t alpha, RowRange rows);

 private:
  bool MakePictures(int width, int height);
  void ReleasePictures();

  Display* display_;
  ::Window window_;
  Visual* visual_;
  Pixmap screen_ = None;  // the captured picture, the root's depth
  Picture screen_picture_ = None;
  Pixmap band_ = None;  // where a band is composed before it goes out
  Picture band_picture_ = None;
  Picture window_picture_ = None;
  GC copy_gc_ = nullptr;  // copies the root with what its children show
  int width_ = 0;
  int height_ = 0;
  bool captured_ = false;
};

}  // namespace hlv::platform
