#pragma once
// The pixel loops behind every Draw and Fill of the canvas. Arithmetic, per
// byte, in the pixel's memory order (blue, green, red, alpha):
//   mul(x, y) = (x * y) >> 8            (divides by 256, not 255)
//   over(d, s) = min(255, mul(d, 255 - s.alpha) + s)
// so a fully transparent source still darkens: d becomes mul(d, 255).
//
// A plain scalar reference and SIMD kernels that must equal it bit for bit.
// ActiveKernels() picks the widest set the processor runs.
#include <cstdint>

#include "ui/kernels/BlendJob.h"

namespace Helvar {
namespace UI {

using Kernel = void (*)(const BlendJob& job);

struct KernelSet {
  Kernel blendColor;              // over C
  Kernel blendColorMasked;        // over mul(m, C)
  Kernel blendBitmap;             // over src
  Kernel blendBitmapAlpha;        // over mul(src, alpha)
  Kernel blendBitmapMasked;       // over mul(src, m)
  Kernel blendBitmapMaskedAlpha;  // over mul(mul(src, m), alpha)
  Kernel blendGlyph;              // over mul(C, g), data-dependent walk
  Kernel blendGlyphMasked;        // over mul(mul(C, g), m), data-dependent walk
  Kernel copyBitmap;              // d = src
  Kernel modulateBitmap;          // d = mul(src, K), K in job.color
  Kernel copyBitmapMasked;        // d = mul(src, m)
  Kernel copyBitmapMaskedAlpha;   // d = mul(mul(src, m), alpha)
  Kernel fillSolid;               // d = C
  Kernel fillZero;                // d = 0
};

const KernelSet& ScalarKernels();
// Null when the build has no such kernels.
const KernelSet* Sse2Kernels();
const KernelSet* Avx2Kernels();
// The AVX2 kernels when this processor runs them, else null.
const KernelSet* Avx2KernelsIfSupported();
const KernelSet& ActiveKernels();

inline std::uint8_t Mul(std::uint32_t x, std::uint32_t y) {
  return static_cast<std::uint8_t>((x * y) >> 8);
}

// The colour drawn for a straight colour and a call's alpha: the effective
// alpha a = colour.alpha * alpha / 255 (truncated) becomes the pixel's
// alpha, and each colour byte is mul(c, a). Opaque white at 255 gives
// 0xFFFEFEFE.
inline std::uint32_t PremultiplyColor(std::uint32_t argb, std::uint8_t alpha) {
  const std::uint32_t a = ((argb >> 24) * alpha) / 255;
  return (a << 24) | (std::uint32_t{Mul((argb >> 16) & 0xFF, a)} << 16) |
         (std::uint32_t{Mul((argb >> 8) & 0xFF, a)} << 8) | Mul(argb & 0xFF, a);
}

}  // namespace UI
}  // namespace Helvar
