#include "shell/desktop/LauncherBackdrop.h"

#include <wx/display.h>
#include <wx/window.h>

#include "platform/display/ScreenPicture.h"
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
  const std::size_t count = std::size_t(desktop_.GetWidth()) * std::size_t(desktop_.GetHeight());
  BlendOverBackdrop(background.GetPixels(), desktop_.GetPixels(), composed_.GetPixels(), count, alpha);
  return composed_;
}

}  // namespace UI
}  // namespace Helvar
