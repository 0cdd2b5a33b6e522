/*
 * Makes solid-coloured objects to draw and reduces a read-back picture to numbers a test can
 * compare. A test passes a pixel predicate, such as one from ChannelOn, to Measure, which scans
 * the picture once.
 */
#include "shell/engine/tests/FrameProbe.h"

#include <algorithm>

namespace Helvar {
namespace UI {
namespace testing {

std::unique_ptr<RenderObject> MakePatch(RenderEngineGL& engine, std::uint32_t width, std::uint32_t height,
                                        std::uint32_t argb, const Vector& position, const Vector& angles) {
  std::unique_ptr<RenderObject> object(engine.CreateObject(width, height));
  const std::vector<std::uint32_t> pixels(std::size_t{width} * height, argb);
  // The steps stop at the first failure, and the unique_ptr then deletes the half-made object.
  if (!object || !engine.UpdateObject(object.get(), pixels.data(), width, height, false) ||
      !engine.SetObjectTransform(object.get(), true, 0xFFFFFFFFu, position, angles, {1, 1, 1}))
    return nullptr;
  return object;
}

Region Measure(const Picture& picture, const std::function<bool(std::uint32_t pixel)>& picked) {
  Region region;
  // Starts past the last column so that the first picked pixel replaces it. With none picked in a
  // picture 64 wide, width() is -1 - 64 + 1 = -64.
  region.left = static_cast<int>(picture.width);
  region.top = static_cast<int>(picture.height);
  double sumX = 0, sumY = 0;
  for (std::uint32_t y = 0; y < picture.height; ++y)
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      if (!picked(picture.At(x, y))) continue;
      ++region.count;
      sumX += x;
      sumY += y;
      region.left = std::min(region.left, static_cast<int>(x));
      region.right = std::max(region.right, static_cast<int>(x));
      region.top = std::min(region.top, static_cast<int>(y));
      region.bottom = std::max(region.bottom, static_cast<int>(y));
    }
  // Avoids dividing by zero; the centroid then stays at 0, 0. It is in pixel indices, so columns
  // 10 to 13 average 11.5.
  if (region.count) {
    region.x = sumX / region.count;
    region.y = sumY / region.count;
  }
  return region;
}

std::function<bool(std::uint32_t)> ChannelOn(int shift) {
  return [shift](std::uint32_t pixel) { return ((pixel >> shift) & 0xFF) >= 0x80; };
}

}  // namespace testing
}  // namespace UI
}  // namespace Helvar
