// The AVX2 kernels, eight pixels per vector; this file alone is compiled
// for AVX2 and runs only where the processor has it. The glyph kernels,
// whose walk moves four pixels at most, are the SSE2 ones.
#include "ui/kernels/Kernels.h"

#if defined(__AVX2__)

#include <immintrin.h>

#include "ui/kernels/SimdKernels.h"

namespace Helvar {
namespace UI {
namespace {

// unpack and pack work within each 128-bit half, so a round trip through
// 16-bit lanes keeps every pixel in place.
struct Avx2Ops {
  using V = __m256i;
  static constexpr int kPixels = 8;
  static V Zero() { return _mm256_setzero_si256(); }
  static V Load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(std::uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  // The first count (1 to 7) pixels; the lanes past them are zero on loading
  // and left alone in memory on storing.
  static V FirstLanes(std::ptrdiff_t count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  }
  static V LoadPart(const std::uint32_t* p, std::ptrdiff_t count) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), FirstLanes(count));
  }
  static void StorePart(std::uint32_t* p, V v, std::ptrdiff_t count) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), FirstLanes(count), v);
  }
  static V Set32(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static V Set16(short v) { return _mm256_set1_epi16(v); }
  static V UnpackLo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
  static V UnpackHi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
  static V Pack(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
  static V MulHi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V AddSat8(V a, V b) { return _mm256_adds_epu8(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
  // The alpha lane's low byte into every lane of its pixel, in one shuffle.
  static V BroadcastAlpha(V lanes) {
    const V pattern = _mm256_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1,  //
                                       6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    return _mm256_shuffle_epi8(lanes, pattern);
  }
};

}  // namespace

const KernelSet* Avx2Kernels() {
  const KernelSet* sse2 = Sse2Kernels();
  if (!sse2) return nullptr;
  static const KernelSet kernels = MakeKernelSet<Avx2Ops>(sse2->blendGlyph, sse2->blendGlyphMasked);
  return &kernels;
}

}  // namespace UI
}  // namespace Helvar

#else

namespace Helvar {
namespace UI {
const KernelSet* Avx2Kernels() { return nullptr; }
}  // namespace UI
}  // namespace Helvar

#endif
