#pragma once
// Stereo's two projections, made from the mono one and the two bytes of
// the render features.
#include <cstdint>

#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

// The depth of zero disparity from its byte: 0 gives 1000, 127 and 128 give
// 200, 255 gives 50 (integer steps, as the byte's two ranges define them).
std::int32_t ZeroParallaxDistance(std::uint8_t zeroParallax);
// The eyes' offset from its byte: 4 x diameter x byte / 255 - diameter,
// from -diameter (0) to 3 x diameter (255).
float EyeSeparation(std::uint8_t eyeSeparation, float diameter);

struct EyeProjections {
  Matrix left;
  Matrix right;
};

// Copies of `mono` skewed apart: with k = 1 / distance, the left eye gets
// m[2][0] = k and m[3][0] = k x separation, the right one their negatives.
// m[3][0] is also the eye's offset in pixels for what is drawn flat (the
// cursor).
EyeProjections MakeEyeProjections(const Matrix& mono, std::uint8_t zeroParallax, std::uint8_t eyeSeparation,
                                  float diameter);

}  // namespace UI
}  // namespace Helvar
