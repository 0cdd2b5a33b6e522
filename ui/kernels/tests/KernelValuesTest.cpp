// The stated numbers of the blending arithmetic, for the reference and for
// the kernels the machine actually runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <vector>

#include "ui/kernels/Kernels.h"

namespace Helvar {
namespace UI {
namespace {

// Packs four channel bytes with alpha on top, so Bgra(10, 20, 30, 255) is 0xFF1E140A. Nothing is
// masked off: an argument above 255 would spill into the next channel.
constexpr std::uint32_t Bgra(std::uint32_t b, std::uint32_t g, std::uint32_t r, std::uint32_t a) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

struct KernelSetParam {
  const char* name;
  const KernelSet* set;
};

// Built at run time, since the SIMD sets join only when their accessor returns non-null. Active
// may repeat a set listed before it; the entry stays so that whatever ActiveKernels() selects is
// tested too.
std::vector<KernelSetParam> AllSets() {
  std::vector<KernelSetParam> sets{{"Scalar", &ScalarKernels()}};
  if (Sse2Kernels()) sets.push_back({"Sse2", Sse2Kernels()});
  if (Avx2KernelsIfSupported()) sets.push_back({"Avx2", Avx2KernelsIfSupported()});
  sets.push_back({"Active", &ActiveKernels()});
  return sets;
}

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const KernelSetParam& value, std::ostream* out) { *out << value.name; }

class KernelValues : public ::testing::TestWithParam<KernelSetParam> {};

// One pixel through one kernel.
struct OnePixel {
  const char* what;
  // A pointer to member, so one table row names the kernel and each parameter's KernelSet supplies
  // its own function for it.
  Kernel KernelSet::*kernel;
  std::uint32_t dst, src, mask, color;
  std::uint8_t alpha;
  std::uint32_t expected;
};

// The expected values follow mul(a, b) = a * b >> 8 and result = src + mul(dst, 255 - source
// alpha), capped at 255. For the half source over white, 255 * 55 >> 8 = 54 and 200 + 54 = 254. A
// transparent source still multiplies by 255, and 200 * 255 >> 8 = 199, which is why those rows
// darken.
TEST_P(KernelValues, OnePixelTable) {
  const std::uint32_t white = 0xFFFFFFFF;
  const std::uint32_t any = Bgra(200, 100, 50, 255);
  // Mask and alpha scale the source before it is blended. In the masked colour row, alpha becomes
  // 0x80 * 0x80 >> 8 = 64, white keeps 255 * 191 >> 8 = 190, and the sum is 254, or 0xFE. Each
  // further factor truncates again: white copied through a full mask with alpha 255 goes 255, 254,
  // 253.
  const OnePixel cases[] = {
      {"opaque black colour covers", &KernelSet::blendColor, any, 0, 0, PremultiplyColor(0xFF000000, 255), 0, 0xFF000000},
      {"transparent colour darkens", &KernelSet::blendColor, any, 0, 0, 0, 0, Bgra(199, 99, 49, 254)},
      {"transparent source darkens", &KernelSet::blendBitmap, any, 0, 0, 0, 0, Bgra(199, 99, 49, 254)},
      {"opaque source replaces", &KernelSet::blendBitmap, any, Bgra(10, 20, 30, 255), 0, 0, 0, Bgra(10, 20, 30, 255)},
      {"half source over white", &KernelSet::blendBitmap, white, Bgra(200, 200, 200, 200), 0, 0, 0, Bgra(254, 254, 254, 254)},
      {"invalid source saturates", &KernelSet::blendBitmap, white, Bgra(250, 250, 250, 10), 0, 0, 0, Bgra(255, 255, 255, 254)},
      {"alpha 128 halves white", &KernelSet::blendBitmapAlpha, 0, white, 0, 0, 128, Bgra(127, 127, 127, 127)},
      {"masked colour", &KernelSet::blendColorMasked, white, 0, 0x80808080, 0x80402010, 0, 0xFEDECEC6},
      {"masked bitmap", &KernelSet::blendBitmapMasked, 0xFF000000, white, 0x80808080, 0, 0, 0xFE7F7F7F},
      {"masked bitmap with alpha", &KernelSet::blendBitmapMaskedAlpha, 0, white, 0x80808080, 0, 128, 0x3F3F3F3F},
      {"white text on black", &KernelSet::blendGlyph, 0xFF000000, 0, 0, PremultiplyColor(0xFFFFFFFF, 255), 0, Bgra(253, 253, 253, 254)},
      {"copy", &KernelSet::copyBitmap, 0xDEADBEEF, 0x12345678, 0, 0, 0, 0x12345678},
      {"modulate by constant", &KernelSet::modulateBitmap, 0xDEADBEEF, 0xFF808080, 0, 0xFF408020, 0, 0xFE204010},
      {"copy masked", &KernelSet::copyBitmapMasked, 0xDEADBEEF, 0xFF808080, white, 0, 0, 0xFE7F7F7F},
      {"copy masked with alpha", &KernelSet::copyBitmapMaskedAlpha, 0xDEADBEEF, white, white, 0, 255, 0xFDFDFDFD},
      {"solid fill", &KernelSet::fillSolid, 0xDEADBEEF, 0, 0, 0x11223344, 0, 0x11223344},
      {"zero fill", &KernelSet::fillZero, 0xDEADBEEF, 0, 0, 0, 0, 0},
  };
  for (const OnePixel& c : cases) {
    // Fresh copies for each case, because the kernel writes through the job's pointer to dst.
    std::uint32_t dst = c.dst, src = c.src, mask = c.mask;
    // Full coverage is still a factor of 255 / 256, so the glyph row's colour 254 drops to 253.
    const std::uint8_t coverage = 255;
    // Every input is filled in whichever kernel runs, so one job shape serves the whole table. The
    // source strides can stay at their defaults because there is only one row.
    BlendJob job{&dst, 1, 1, 1};
    job.src = &src;
    job.mask = &mask;
    job.coverage = &coverage;
    job.color = c.color;
    job.alpha = c.alpha;
    (GetParam().set->*c.kernel)(job);
    // Compared as hex text so that a failure shows the four channels directly.
    char actual[16];
    std::snprintf(actual, sizeof actual, "%08X", dst);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%08X", c.expected);
    EXPECT_STREQ(actual, expected) << c.what;
  }
}

TEST_P(KernelValues, PremultipliedOpaqueWhiteLosesOne) {
  // Alpha stays 255 while each colour channel becomes 255 * 255 >> 8 = 254.
  EXPECT_EQ(PremultiplyColor(0xFFFFFFFF, 255), 0xFFFEFEFEu);
  // The effective alpha is truncated before it scales the colour.
  EXPECT_EQ(PremultiplyColor(0x80FFFFFF, 128), Bgra(63, 63, 63, 64));
  EXPECT_EQ(PremultiplyColor(0xFFFFFFFF, 0), 0u);
}

// A zero-coverage pixel is skipped on its own, but inside a group of four
// started by a covered pixel it is blended with a zero source and darkens.
TEST_P(KernelValues, GlyphWalkGroupsFromTheFirstCoveredPixel) {
  const std::uint32_t d = Bgra(200, 100, 50, 255);
  const std::uint32_t dark = Bgra(199, 99, 49, 254);
  // Coverage 9 turns the premultiplied white 0xFFFEFEFE into 8 in every channel, so the
  // destination is scaled by 247: for blue, 200 * 247 >> 8 = 192, and 192 + 8 = 200.
  const std::uint32_t hit = Bgra(200, 104, 56, 254);  // coverage 9 of opaque white
  // A group ends after four pixels or at the end of the row. In the first case it covers pixels 0
  // to 3, and 4 and 5 are skipped again; in the last it starts at pixel 4 with two left, and pixel
  // 5 still darkens.
  struct Case {
    std::uint8_t coverage[6];
    std::uint32_t expected[6];
  } cases[] = {
      {{9, 0, 0, 0, 0, 0}, {hit, dark, dark, dark, d, d}},
      {{0, 9, 0, 0, 0, 0}, {d, hit, dark, dark, dark, d}},
      {{0, 0, 0, 0, 0, 9}, {d, d, d, d, d, hit}},
      {{0, 0, 0, 0, 9, 0}, {d, d, d, d, hit, dark}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> row(6, d);
    BlendJob job{row.data(), 6, 6, 1};
    job.coverage = c.coverage;
    job.color = PremultiplyColor(0xFFFFFFFF, 255);
    GetParam().set->blendGlyph(job);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(row[i], c.expected[i]) << "pixel " << i << " coverage[1]=" << int(c.coverage[1]);
  }
}

// Masked glyphs also skip a pixel whose whole mask pixel is 0.
TEST_P(KernelValues, MaskedGlyphSkipsZeroMaskPixels) {
  const std::uint32_t d = Bgra(200, 100, 50, 255);
  std::vector<std::uint32_t> row(5, d);
  const std::uint8_t coverage[5] = {255, 255, 255, 255, 255};
  // Pixel 0 has full coverage but a zero mask, so the walk passes it; pixel 1 starts a group that
  // takes in pixels 1 to 4.
  const std::uint32_t mask[5] = {0, 0xFFFFFFFF, 0, 0, 0};
  BlendJob job{row.data(), 5, 5, 1};
  job.coverage = coverage;
  job.mask = mask;
  job.color = 0xFF000000;
  GetParam().set->blendGlyphMasked(job);
  EXPECT_EQ(row[0], d);
  // Opaque black, full coverage, full mask: alpha mul(mul(255, 255), 255) =
  // 253, so the destination keeps mul(d, 2).
  EXPECT_EQ(row[1], Bgra(1, 0, 0, 254));
  // Zero mask inside the group: a zero source, so the pixel darkens.
  EXPECT_EQ(row[2], Bgra(199, 99, 49, 254));
  EXPECT_EQ(row[4], Bgra(199, 99, 49, 254));
}

// GoogleTest needs a unique alphanumeric suffix for each parameter, so Active keeps its own name
// even when it points to the same set as another entry.
INSTANTIATE_TEST_SUITE_P(Kernels, KernelValues, ::testing::ValuesIn(AllSets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace UI
}  // namespace Helvar
