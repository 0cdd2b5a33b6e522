#pragma once
// Without a compositor nothing blends the launcher with the desktop under
// it: the launcher keeps a picture of the desktop taken just before it maps
// and shows that picture dimmed by its own background instead. The X
// server keeps the picture and dims it where it can; a picture of more
// than one colour over it (a 3D scene) needs the desktop in this process.
#include <wx/gdicmn.h>

#include <cstdint>

#include "platform/display/ScreenPicture.h"
#include "platform/window/LayeredFrame.h"
#include "platform/window/PixelView.h"

namespace Helvar {
namespace UI {

// The display under the pointer (screen coordinates) and the pointer;
// false when the pointer is on none.
bool DisplayUnderPointer(wxRect& area, wxPoint& pointer);

class LauncherBackdrop {
 public:
  // Takes the picture of `area` of the screen: kept by `window`'s server
  // when `onServer` and the server can keep it, else read into this
  // process. False (and no picture) when it cannot be read.
  bool Capture(hlv::platform::LayeredFrame& window, const wxRect& area, bool onServer);
  void Forget() { captured_ = false; }
  bool IsCaptured() const { return captured_; }
  // Pushes `background` (premultiplied, the desktop picture's size) at
  // `alpha` over the desktop picture to `window` at `at`, every pixel
  // opaque: blended by the server, or straight into the rows the window
  // sends. At opacity 0 the picture is the desktop itself whatever
  // `background` holds, and `window` is left alone while it still holds
  // that picture at `at`. False when nothing was captured, the sizes
  // differ, the window's memory runs out, or `background` is of more than
  // one colour over a picture the server keeps.
  bool Push(hlv::platform::LayeredFrame& window, const hlv::platform::PixelView& background, std::uint8_t alpha,
            const wxPoint& at);

 private:
  hlv::platform::ScreenReader desktop_;  // the picture when read here
  wxSize size_;
  bool captured_ = false;
  bool onServer_ = false;
  // The window's picture when it was given the desktop picture itself, and
  // where (0: not since the capture). Only the window knows whether it
  // still holds it; which of its pictures is the desktop only we know.
  std::uint64_t desktopPicture_ = 0;
  wxPoint desktopAt_;
};

}  // namespace UI
}  // namespace Helvar
