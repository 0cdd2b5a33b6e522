#pragma once
// The animation's random numbers: the classic C library's generator of the
// platform the scene was designed on (state × 214013 + 2531011, values
// (state >> 16) & 0x7FFF, so 0 to 32767), whatever this C library's rand()
// is. The scene's densities assume that range.
#include <cstdint>

namespace Helvar {

class BootRandom {
 public:
  static constexpr std::uint32_t kMax = 0x7FFF;

  explicit BootRandom(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next() {
    state_ = state_ * 214013u + 2531011u;
    return (state_ >> 16) & kMax;
  }

 private:
  std::uint32_t state_;
};

}  // namespace Helvar
