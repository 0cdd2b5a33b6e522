#pragma once
// The one-pass staging of a row (opacity fold, copy, reach bits), written
// once over a lane type so that each instruction set gets its own copy.
// Everything here has internal linkage: each file that includes it builds
// it with its own instruction set, and no copy may stand in for another.
#include <cstdint>

#include "platform/window/StagingImage.h"

namespace hlv::platform {

// Stages one row of `width` pixels and sets the reach bits of those whose
// staged alpha is at least `threshold` (`reach` zeroed by the caller).
using StageRowFunction = void (*)(const std::uint32_t* source, std::uint32_t* target, int width, std::uint8_t alpha,
                                  std::uint8_t threshold, std::uint64_t* reach);

// The rows every processor of this architecture can run (StagingImage.cpp).
StageRowFunction StageRowBaseline(bool fold);
#if defined(__x86_64__) && defined(__GNUC__)
// The AVX2 rows (StageRowAvx2.cpp); call only where the processor has AVX2.
StageRowFunction StageRowAvx2(bool fold);
#endif

namespace {

inline void NoteReach(std::uint64_t* reach, int x, std::uint64_t bits, int count) {
  int shift = x & 63;
  reach[x >> 6] |= bits << shift;
  if (shift + count > 64) reach[(x >> 6) + 1] |= bits >> (64 - shift);
}

// Lanes: Reg, kPixels, Load (unaligned), Store (aligned to kPixels * 4
// bytes), Fold (exact (c * alpha + 127) / 255 per channel) and Reach (bit
// i set when pixel i's alpha is at least the threshold). kFold is false at
// full opacity, where the pixels are copied as they are.
template <class Lanes, bool kFold>
void StageRow(const std::uint32_t* source, std::uint32_t* target, int width, std::uint8_t alpha,
              std::uint8_t threshold, std::uint64_t* reach) {
  auto one = [&](int x) {
    std::uint32_t pixel = kFold ? FoldAlpha(source[x], alpha) : source[x];
    target[x] = pixel;
    if ((pixel >> 24) >= threshold) NoteReach(reach, x, 1, 1);
  };
  constexpr int kLanes = Lanes::kPixels;
  int x = 0;
  // Aligned stores, so the first few pixels go one by one.
  while (x < width && (reinterpret_cast<std::uintptr_t>(target + x) & (kLanes * 4 - 1)) != 0) one(x++);
  // The reach bits of up to 64 pixels gather in a register.
  while (x + kLanes <= width) {
    const int start = x;
    const int stop = width - kLanes + 1 < start + 64 ? width - kLanes + 1 : start + 64;
    std::uint64_t bits = 0;
    for (; x < stop; x += kLanes) {
      typename Lanes::Reg pixels = Lanes::Load(source + x);
      if (kFold) pixels = Lanes::Fold(pixels, alpha);
      Lanes::Store(target + x, pixels);
      bits |= std::uint64_t{Lanes::Reach(pixels, threshold)} << (x - start);
    }
    NoteReach(reach, start, bits, x - start);
  }
  for (; x < width; ++x) one(x);
}

}  // namespace
}  // namespace hlv::platform
