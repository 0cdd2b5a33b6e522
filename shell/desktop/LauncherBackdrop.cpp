#include "shell/desktop/LauncherBackdrop.h"

#include <wx/display.h>
#include <wx/window.h>

#include "shell/desktop/BackdropBlend.h"

namespace Helvar {
namespace UI {

namespace {

const Bitmap& Invalid() {
  static const Bitmap none;
  return none;
}

}  // namespace

bool DisplayUnderPointer(wxRect& area) {
  const int index = wxDisplay::GetFromPoint(wxGetMousePosition());
  if (index == wxNOT_FOUND) return false;
  area = wxDisplay(static_cast<unsigned>(index)).GetGeometry();
  return true;
}

bool LauncherBackdrop::Capture(const wxRect& area) {
  captured_ = false;
  if ((composed_.GetWidth() != area.width || composed_.GetHeight() != area.height) &&
      Failed(composed_.Create(area.width, area.height)))
    return false;
  captured_ = desktop_.Read(area.x, area.y, area.width, area.height);
  return captured_;
}

const Bitmap& LauncherBackdrop::Compose(const hlv::platform::PixelView& background, std::uint8_t alpha) {
  const int width = composed_.GetWidth(), height = composed_.GetHeight();
  if (!captured_ || !background.pixels || background.width != width || background.height != height) return Invalid();
  // Bitmaps keep their rows bottom-up, the screen top-down.
  for (int y = 0; y < height; ++y) {
    const std::size_t row = std::size_t(height - 1 - y) * std::size_t(width);
    BlendOverBackdrop(background.TopDownRow(y), desktop_.Row(y), composed_.GetPixels() + row, std::size_t(width),
                      alpha);
  }
  return composed_;
}

}  // namespace UI
}  // namespace Helvar
