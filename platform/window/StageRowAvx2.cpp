// Built with -mavx2; reached only through StageRowAvx2 after a processor
// check.
#include <immintrin.h>

#include "platform/window/StageRowKernel.h"

namespace hlv::platform {
namespace {

struct Avx2Lanes {
  using Reg = __m256i;
  static constexpr int kPixels = 8;
  static Reg Load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(std::uint32_t* p, Reg v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
  // floor(t / 255) == (t * 0x8081) >> 23 for every 16-bit t; unpacking and
  // packing both work within 128-bit halves, so the order comes back.
  static Reg Fold(Reg pixels, std::uint8_t alpha) {
    const __m256i zero = _mm256_setzero_si256();
    auto fold = [&](__m256i channels) {
      __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(channels, _mm256_set1_epi16(alpha)), _mm256_set1_epi16(127));
      return _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
    };
    return _mm256_packus_epi16(fold(_mm256_unpacklo_epi8(pixels, zero)), fold(_mm256_unpackhi_epi8(pixels, zero)));
  }
  static std::uint32_t Reach(Reg pixels, std::uint8_t threshold) {
    __m256i reaches = _mm256_cmpgt_epi32(_mm256_srli_epi32(pixels, 24), _mm256_set1_epi32(int{threshold} - 1));
    return static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(reaches)));
  }
};

}  // namespace

StageRowFunction StageRowAvx2(bool fold) { return fold ? StageRow<Avx2Lanes, true> : StageRow<Avx2Lanes, false>; }

}  // namespace hlv::platform
