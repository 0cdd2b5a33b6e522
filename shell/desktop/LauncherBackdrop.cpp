/*
 * Captures the desktop before the launcher covers it and composes the launcher's background over
 * that picture. Capture decides where the picture is kept and Push follows that choice: the server
 * dims it with a single colour, or BlendedRows mixes the two pictures here, row by row. Push fails
 * until a Capture has succeeded, and again after Forget.
 */
#include "shell/desktop/LauncherBackdrop.h"

#include <wx/display.h>
#include <wx/window.h>

#include "shell/desktop/BackdropBlend.h"

namespace Helvar {
namespace UI {

namespace {

// The background at one opacity over the desktop picture, row by row.
class BlendedRows final : public hlv::platform::OpaqueRows {
 public:
  // Keeps references to both pictures, so it must not outlive the push it is built for.
  BlendedRows(const hlv::platform::PixelView& background, const hlv::platform::ScreenReader& desktop, int width,
              std::uint8_t alpha)
      : background_(background), desktop_(desktop), width_(std::size_t(width)), alpha_(alpha) {}
  void Write(int y, std::uint32_t* out) const override {
    const std::uint32_t* under = desktop_.Row(y);
    // At opacity 0 the background is not read (and may be none).
    BlendOverBackdrop(alpha_ != 0 ? background_.TopDownRow(y) : under, under, out, width_, alpha_);
  }

 private:
  const hlv::platform::PixelView& background_;
  const hlv::platform::ScreenReader& desktop_;
  std::size_t width_;
  std::uint8_t alpha_;
};

}  // namespace

bool DisplayUnderPointer(wxRect& area, wxPoint& pointer) {
  pointer = wxGetMousePosition();
  const int index = wxDisplay::GetFromPoint(pointer);
  if (index == wxNOT_FOUND) return false;
  area = wxDisplay(static_cast<unsigned>(index)).GetGeometry();
  return true;
}

bool LauncherBackdrop::Capture(hlv::platform::LayeredFrame& window, const wxRect& area, bool onServer) {
  // A new capture makes the picture in the window stale, so the next push at opacity 0 has to send
  // again.
  desktopPicture_ = 0;
  onServer_ = onServer && window.KeepScreen(area);
  captured_ = onServer_ || desktop_.Read(area.x, area.y, area.width, area.height);
  size_ = area.GetSize();
  return captured_;
}

bool LauncherBackdrop::Push(hlv::platform::LayeredFrame& window, const hlv::platform::PixelView& background,
                            std::uint8_t alpha, const wxPoint& at) {
  if (!captured_) return false;
  if (alpha == 0) {
    if (desktopPicture_ != 0 && desktopPicture_ == window.PictureSerial() && desktopAt_ == at) return true;
  } else if (!background.pixels || background.width != size_.x || background.height != size_.y) {
    return false;
  }
  if (onServer_) {
    std::uint32_t colour = 0;
    // At opacity 0 the colour test is skipped and colour 0 goes out, as nothing of the background
    // shows.
    if (alpha != 0 && !hlv::platform::IsOneColour(background, colour)) return false;
    if (!window.PushOverScreen(colour, alpha, at)) return false;
  } else if (!window.PushOpaque(BlendedRows(background, desktop_, size_.x, alpha), size_, at)) {
    return false;
  }
  // Read after the push, so the serial names the picture just sent. Another opacity stores 0,
  // which makes the next push at opacity 0 send.
  desktopPicture_ = alpha == 0 ? window.PictureSerial() : 0;
  desktopAt_ = at;
  return true;
}

}  // namespace UI
}  // namespace Helvar
