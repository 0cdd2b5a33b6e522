#pragma once
// The SIMD kernels, written once over a vector width: Ops supplies the
// intrinsics (SSE2 with four pixels per vector, AVX2 with eight). Bytes are
// spread over 16-bit lanes so that a product of two bytes fits in a lane.
// mul(x, y) = (x * y) >> 8 is the high half of x times (y << 8), so one
// operand of every product is spread into the lanes' high bytes ("High")
// and no shift is needed; the saturating sum of over() is the unsigned pack
// of the 16-bit sums. Rows whose width is not a multiple of the vector
// finish with one vector loaded and stored in part (its other lanes zero and
// never written back), computed the same way, so every pixel gets exactly
// the scalar reference's result.
//
// Included by one translation unit per instruction set, each compiled for
// that set: everything here has internal linkage, so no function compiled
// for a wider set can stand in for one compiled for the baseline.
#include <cstring>

#include "ui/kernels/Kernels.h"

namespace Helvar {
namespace UI {
namespace {

template <class Ops>
struct Simd {
  using V = typename Ops::V;
  static constexpr int N = Ops::kPixels;

  // mul() of bytes in 16-bit lanes, b given shifted into the high bytes.
  static V Mul(V a, V bHigh) { return Ops::MulHi16(a, bHigh); }
  static V LoHigh(V x) { return Ops::UnpackLo8(Ops::Zero(), x); }
  static V HiHigh(V x) { return Ops::UnpackHi8(Ops::Zero(), x); }
  static V Lo(V x) { return Ops::UnpackLo8(x, Ops::Zero()); }
  static V Hi(V x) { return Ops::UnpackHi8(x, Ops::Zero()); }
  // A constant pixel (its four bytes) or one byte, shifted for Mul.
  static V PixelHigh(std::uint32_t pixel) { return LoHigh(Ops::Set32(pixel)); }
  static V ByteHigh(std::uint8_t byte) { return Ops::Set16(static_cast<short>(byte << 8)); }

  // 255 - alpha of each pixel, in its four lanes.
  static V Inverse(V lanes) { return Ops::Xor(Ops::BroadcastAlpha(lanes), Ops::Set16(0xFF)); }

  // over() of a source given as 16-bit lanes; the pack saturates the sums.
  static V Over(V d, V sLo, V sHi) {
    return Ops::Pack(Ops::Add16(Mul(Inverse(sLo), LoHigh(d)), sLo), Ops::Add16(Mul(Inverse(sHi), HiHigh(d)), sHi));
  }

  // Walks the job a vector at a time. op(d, s, m) gets the destination,
  // source and mask pixels (zeros for inputs the kernel does not read).
  // Rows that follow each other without a gap in every plane read walk as
  // one long row: small pictures then pay the row setup and the tail once.
  template <bool kSrc, bool kMask, typename Op>
  static void Walk(const BlendJob& job, Op op) {
    // Copies, so that the stores cannot be taken to change the job.
    std::ptrdiff_t width = job.width, rows = job.rows;
    const std::ptrdiff_t dstStride = job.dstStride, srcStride = job.srcStride, maskStride = job.maskStride;
    if (dstStride == width && (!kSrc || srcStride == width) && (!kMask || maskStride == width)) {
      width *= rows;
      rows = 1;
    }
    for (std::ptrdiff_t row = 0; row < rows; ++row)
      WalkRow<kSrc, kMask>(job.dst + row * dstStride, kSrc ? job.src + row * srcStride : nullptr,
                           kMask ? job.mask + row * maskStride : nullptr, width, op);
  }

  template <bool kSrc, bool kMask, typename Op>
  static void WalkRow(std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* m, std::ptrdiff_t width, Op op) {
    const V zero = Ops::Zero();
    std::ptrdiff_t i = 0;
    for (; i + N <= width; i += N)
      Ops::Store(d + i, op(Ops::Load(d + i), kSrc ? Ops::Load(s + i) : zero, kMask ? Ops::Load(m + i) : zero));
    const std::ptrdiff_t left = width - i;
    if (left > 0) {
      const V dd = Ops::LoadPart(d + i, left), ss = kSrc ? Ops::LoadPart(s + i, left) : zero,
              mm = kMask ? Ops::LoadPart(m + i, left) : zero;
      Ops::StorePart(d + i, op(dd, ss, mm), left);
    }
  }

  static void BlendColor(const BlendJob& job) {
    const V s = Ops::Set32(job.color);
    const V inverse = Ops::Set16(static_cast<short>(255 - (job.color >> 24)));
    Walk<false, false>(job, [&](V d, V, V) {
      return Ops::AddSat8(Ops::Pack(Mul(inverse, LoHigh(d)), Mul(inverse, HiHigh(d))), s);
    });
  }

  static void BlendColorMasked(const BlendJob& job) {
    const V c = PixelHigh(job.color);
    Walk<false, true>(job, [&](V d, V, V m) { return Over(d, Mul(Lo(m), c), Mul(Hi(m), c)); });
  }

  static void BlendBitmap(const BlendJob& job) {
    Walk<true, false>(job, [](V d, V s, V) { return Over(d, Lo(s), Hi(s)); });
  }

  static void BlendBitmapAlpha(const BlendJob& job) {
    const V k = ByteHigh(job.alpha);
    Walk<true, false>(job, [&](V d, V s, V) { return Over(d, Mul(Lo(s), k), Mul(Hi(s), k)); });
  }

  static void BlendBitmapMasked(const BlendJob& job) {
    Walk<true, true>(job, [](V d, V s, V m) { return Over(d, Mul(Lo(s), LoHigh(m)), Mul(Hi(s), HiHigh(m))); });
  }

  static void BlendBitmapMaskedAlpha(const BlendJob& job) {
    const V k = ByteHigh(job.alpha);
    Walk<true, true>(job, [&](V d, V s, V m) {
      return Over(d, Mul(Mul(Lo(s), LoHigh(m)), k), Mul(Mul(Hi(s), HiHigh(m)), k));
    });
  }

  static void ModulateBitmap(const BlendJob& job) {
    const V k = PixelHigh(job.color);
    Walk<true, false>(job, [&](V, V s, V) { return Ops::Pack(Mul(Lo(s), k), Mul(Hi(s), k)); });
  }

  static void CopyBitmapMasked(const BlendJob& job) {
    Walk<true, true>(job, [](V, V s, V m) { return Ops::Pack(Mul(Lo(s), LoHigh(m)), Mul(Hi(s), HiHigh(m))); });
  }

  static void CopyBitmapMaskedAlpha(const BlendJob& job) {
    const V k = ByteHigh(job.alpha);
    Walk<true, true>(job, [&](V, V s, V m) {
      return Ops::Pack(Mul(Mul(Lo(s), LoHigh(m)), k), Mul(Mul(Hi(s), HiHigh(m)), k));
    });
  }

  // Rows move as bytes; whole-width jobs in one block.
  static void CopyBitmap(const BlendJob& job) {
    if (job.dstStride == job.width && job.srcStride == job.width) {
      std::memcpy(job.dst, job.src, std::size_t(job.width) * std::size_t(job.rows) * 4);
      return;
    }
    const std::size_t bytes = std::size_t(job.width) * 4;
    for (std::int32_t row = 0; row < job.rows; ++row)
      std::memcpy(job.dst + row * job.dstStride, job.src + row * job.srcStride, bytes);
  }

  // A plain store loop over one run of pixels.
  static void Store(std::uint32_t* d, std::size_t count, std::uint32_t value) {
    const V v = Ops::Set32(value);
    std::size_t i = 0;
    for (; i + 2 * N <= count; i += 2 * N) {
      Ops::Store(d + i, v);
      Ops::Store(d + i + N, v);
    }
    for (; i < count; ++i) d[i] = value;
  }

  static void FillSolid(const BlendJob& job) {
    if (job.dstStride == job.width) {
      Store(job.dst, std::size_t(job.width) * std::size_t(job.rows), job.color);
      return;
    }
    for (std::int32_t row = 0; row < job.rows; ++row) Store(job.dst + row * job.dstStride, job.width, job.color);
  }

  static void FillZero(const BlendJob& job) {
    if (job.dstStride == job.width) {
      std::memset(job.dst, 0, std::size_t(job.width) * std::size_t(job.rows) * 4);
      return;
    }
    for (std::int32_t row = 0; row < job.rows; ++row)
      std::memset(job.dst + row * job.dstStride, 0, std::size_t(job.width) * 4);
  }
};

// The kernels of one instruction set; the glyph kernels come from the
// caller (their walk moves four pixels at most).
template <class Ops>
KernelSet MakeKernelSet(Kernel blendGlyph, Kernel blendGlyphMasked) {
  using S = Simd<Ops>;
  return KernelSet{S::BlendColor,       S::BlendColorMasked,      S::BlendBitmap,   S::BlendBitmapAlpha,
                   S::BlendBitmapMasked, S::BlendBitmapMaskedAlpha, blendGlyph,      blendGlyphMasked,
                   S::CopyBitmap,       S::ModulateBitmap,        S::CopyBitmapMasked, S::CopyBitmapMaskedAlpha,
                   S::FillSolid,        S::FillZero};
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
