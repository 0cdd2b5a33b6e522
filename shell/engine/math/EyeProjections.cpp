/*
 * Turns the two stereo bytes into a distance and an offset, then writes both into copies of the
 * mono matrix, with opposite signs for the two eyes.
 */
#include "shell/engine/math/EyeProjections.h"

#include <cmath>

namespace Helvar {
namespace UI {

std::int32_t ZeroParallaxDistance(std::uint8_t zeroParallax) {
  const std::int32_t z = zeroParallax;
  // The division drops its fraction: byte 64 gives 200 + 63 x 800 / 127 = 200 + 396 = 596.
  return z < 128 ? 200 + (127 - z) * 800 / 127 : 50 + (255 - z) * 150 / 127;
}

float EyeSeparation(std::uint8_t eyeSeparation, float diameter) {
  const auto whole = static_cast<std::uint32_t>(diameter);
  // Whole-number division comes before the subtraction: byte 128 with diameter 3456 gives 6939 -
  // 3456 = 3483.
  return static_cast<float>(4u * whole * eyeSeparation / 255u) - diameter;
}

EyeProjections MakeEyeProjections(const Matrix& mono, std::uint8_t zeroParallax, std::uint8_t eyeSeparation,
                                  float diameter) {
  const float k = 1.0f / static_cast<float>(ZeroParallaxDistance(zeroParallax));
  const float s = EyeSeparation(eyeSeparation, diameter);
  EyeProjections eyes{mono, mono};
  eyes.left.m[2][0] = k;
  eyes.left.m[3][0] = k * s;
  eyes.right.m[2][0] = -k;
  eyes.right.m[3][0] = -k * s;
  return eyes;
}

}  // namespace UI
}  // namespace Helvar
