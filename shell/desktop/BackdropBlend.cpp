#include "shell/desktop/BackdropBlend.h"

namespace Helvar {
namespace UI {
namespace {

// floor(t / 255) with adds and shifts only, exact for every t up to
// 2 x 255 x 255 + 127 (a channel's two products and the rounding), so that
// the loop below vectorises over 32-bit lanes.
inline std::uint32_t Divide255(std::uint32_t t) {
  const std::uint32_t u = t + 1;
  return (u + (u >> 8) + (u >> 16)) >> 8;
}

inline std::uint32_t Channel(std::uint32_t top, std::uint32_t below, int shift, std::uint32_t alpha,
                             std::uint32_t rest) {
  return Divide255(((top >> shift) & 0xFF) * alpha + ((below >> shift) & 0xFF) * rest + 127) << shift;
}

}  // namespace

// Built for the baseline and for AVX2, picked at load time.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void BlendOverBackdrop(const std::uint32_t* __restrict over, const std::uint32_t* __restrict under,
                       std::uint32_t* __restrict out, std::size_t count, std::uint8_t alpha) {
  const std::uint32_t opacity = alpha;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t top = over[i];
    const std::uint32_t below = under[i];
    const std::uint32_t rest = 255 - Divide255((top >> 24) * opacity + 127);
    out[i] = 0xFF000000u | Channel(top, below, 16, opacity, rest) | Channel(top, below, 8, opacity, rest) |
             Channel(top, below, 0, opacity, rest);
  }
}

}  // namespace UI
}  // namespace Helvar
