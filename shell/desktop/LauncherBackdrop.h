#pragma once
// Without a compositor nothing blends the launcher with the desktop under
// it: the launcher keeps a picture of the desktop taken just before it maps
// and shows that picture dimmed by its own background instead.
#include <wx/gdicmn.h>

#include <cstdint>

#include "helvar/ui/Bitmap.h"
#include "platform/display/ScreenPicture.h"
#include "platform/window/PixelView.h"

namespace Helvar {
namespace UI {

// The display under the pointer (screen coordinates); false when the
// pointer is on none.
bool DisplayUnderPointer(wxRect& area);

class LauncherBackdrop {
 public:
  // Takes the picture of `area` of the screen; false (and no picture) when
  // it cannot be read.
  bool Capture(const wxRect& area);
  void Forget() { captured_ = false; }
  bool IsCaptured() const { return captured_; }
  // `background` (premultiplied) at `alpha` over the desktop picture: every
  // pixel opaque. The picture stays the backdrop's and changes with the
  // next call; invalid when the sizes differ.
  const Bitmap& Compose(const hlv::platform::PixelView& background, std::uint8_t alpha);

 private:
  hlv::platform::ScreenReader desktop_;
  Bitmap composed_;
  bool captured_ = false;
};

}  // namespace UI
}  // namespace Helvar
