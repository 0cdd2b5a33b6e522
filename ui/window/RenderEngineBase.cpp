/*
 * Holds the engine's shared instance pointer, turns viewport points into pick rays and passes
 * repaint requests on to the native window that the engine was given.
 */
#include <wx/window.h>

#include "helvar/ui/RenderEngine.h"
#include "ui/window/WindowImpl.h"

namespace Helvar {
namespace UI {

RenderEngine* RenderEngine::instance_ = nullptr;

RenderEngine::RenderEngine(wxWindow* window, std::uint32_t type, std::uint32_t adapter)
    : adapter_(adapter),
      diameter_(kBaseDiameter * 1.0f),
      pixelAngle_(2.0f / (kBaseDiameter * 1.0f)),
      window_(window),
      type_(type) {}

RenderEngine::~RenderEngine() { delete pickingSphere_; }

void RenderEngine::SetBackgroundColor(std::uint32_t color) {
  backgroundColor_ = color;
  InvalidateWindow();
}

bool RenderEngine::GetPickRay(RenderObject* object, std::int32_t x, std::int32_t y, Vector& origin, Vector& far) {
  // Negative points lie outside the viewport as much as those past its far
  // edges.
  if (!object || x < 0 || y < 0) return false;
  if (static_cast<std::uint32_t>(x) > viewportWidth_ || static_cast<std::uint32_t>(y) > viewportHeight_) return false;
  // Signed halves let the offsets go negative left of and below the centre; y is flipped because
  // viewport rows grow downward. In an 800 x 600 viewport, (500, 100) gives offsets 100 and 200,
  // each then multiplied by pickStep_.
  const std::int64_t halfWidth = viewportWidth_ / 2;
  const std::int64_t halfHeight = viewportHeight_ / 2;
  origin = Vector{0.0f, 0.0f, 0.0f};
  far = Vector{static_cast<float>(x - halfWidth) * pickStep_, static_cast<float>(halfHeight - y) * pickStep_,
               kFarDistance};
  return true;
}

void RenderEngine::InvalidateWindow() {
  InvalidateNativeWindow(window_);
}

}  // namespace UI
}  // namespace Helvar
