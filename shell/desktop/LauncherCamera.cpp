/*
 * Converts between the stored magnification and the camera's z in truncating integer steps, and
 * limits the zoom.
 */
#include "shell/desktop/LauncherCamera.h"

#include <algorithm>

namespace Helvar {
namespace UI {
namespace {

std::int32_t Depth(float cameraDistance) { return static_cast<std::int32_t>(-cameraDistance); }

}  // namespace

float CameraZFromMagnification(std::int32_t magnification, float cameraDistance) {
  const std::int32_t m = magnification & 255;
  const std::int32_t d = Depth(cameraDistance);
  return static_cast<float>(3 * d * m / 510 - d);
}

std::optional<std::int32_t> MagnificationFromCameraZ(float z, float cameraDistance) {
  const std::int32_t d = Depth(cameraDistance);
  const std::int32_t range = d + d / 2;
  if (range == 0) return std::nullopt;
  // Distance -1000 gives d = 1000 and a range of 1500, so z = 500 yields 1500 x 255 / 1500 = 255.
  return (static_cast<std::int32_t>(z) + d) * 255 / range;
}

float ClampZoom(float z, float cameraDistance) {
  const float a = cameraDistance, b = -0.5f * cameraDistance;
  // std::clamp needs the lower bound first: distance -1000 gives -1000 to 500, distance 200 gives
  // -100 to 200.
  return std::clamp(z, std::min(a, b), std::max(a, b));
}

}  // namespace UI
}  // namespace Helvar
