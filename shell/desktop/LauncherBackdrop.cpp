#include "shell/desktop/LauncherBackdrop.h"

#include <wx/display.h>
#include <wx/window.h>
#include <wx/window.h>

#include "platform/display/ScreenPicture.h"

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
  if (desktop_.GetWidth() != area.width || desktop_.GetHeight() != area.height) {
    if (Failed(desktop_.Create(area.width, area.height))) return false;
    if (Failed(composed_.Create(area.width, area.height))) return false;
  }
  captured_ = hlv::platform::ReadScreen(area.x, area.y, area.width, area.height, desktop_.GetPixels());
  return captured_;
}

const Bitmap& LauncherBackdrop::Compose(const Bitmap& background, std::uint8_t alpha) {
  if (!captured_ || background.GetWidth() != desktop_.GetWidth() || background.GetHeight() != desktop_.GetHeight())
    return Invalid();
  const std::uint32_t* over = background.GetPixels();
  const std::uint32_t* under = desktop_.GetPixels();
  std::uint32_t* out = composed_.GetPixels();
  const std::size_t count = std::size_t(desktop_.GetWidth()) * std::size_t(desktop_.GetHeight());
  // What a compositor shows for the premultiplied pixel at constant alpha:
  // over x alpha + under x (1 - the pixel's resulting alpha).
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t top = over[i];
    const std::uint32_t cover = ((top >> 24) * alpha + 127) / 255;
    std::uint32_t pixel = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const std::uint32_t a = ((top >> shift) & 0xFF) * alpha;
      const std::uint32_t b = ((under[i] >> shift) & 0xFF) * (255 - cover);
      pixel |= ((a + b + 127) / 255) << shift;
    }
    out[i] = pixel;
  }
  return composed_;
}

}  // namespace UI
}  // namespace Helvar
