// Every SIMD kernel against the scalar reference on random premultiplied
// pixels: widths 1 to 17, odd start offsets, rows with and without a gap
// between them, top-down and bottom-up sources, every alpha class, and a
// border of sentinel pixels around each buffer that must come out untouched.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

#include "ui/kernels/Kernels.h"

namespace Helvar {
namespace UI {
namespace {

constexpr std::int32_t kRows = 3;
constexpr std::int32_t kBorder = 7;
constexpr std::uint32_t kSentinel = 0xA5C35A3C;

std::uint32_t RandomPremultiplied(std::mt19937& rng) {
  // A third transparent, a third opaque, the rest anywhere: the interesting
  // classes of over() come up often.
  const std::uint32_t pick = rng() % 3;
  const std::uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : rng() % 256;
  std::uint32_t pixel = a << 24;
  for (int c = 0; c < 3; ++c) pixel |= (a ? rng() % (a + 1) : 0) << (8 * c);
  return pixel;
}

// A block of rows with `stride` pixels each, surrounded by sentinels. The
// job starts `offset` pixels into the first row.
struct Buffer {
  std::vector<std::uint32_t> pixels;
  std::ptrdiff_t stride;

  Buffer(std::mt19937& rng, std::ptrdiff_t stride_) : stride(stride_) {
    pixels.assign(std::size_t(kBorder * 2 + stride * kRows), kSentinel);
    for (std::ptrdiff_t i = 0; i < stride * kRows; ++i) pixels[std::size_t(kBorder + i)] = RandomPremultiplied(rng);
  }
  std::uint32_t* Row(std::int32_t row, std::int32_t offset) { return pixels.data() + kBorder + row * stride + offset; }
  bool BordersIntact() const {
    for (std::int32_t i = 0; i < kBorder; ++i)
      if (pixels[std::size_t(i)] != kSentinel || pixels[pixels.size() - 1 - std::size_t(i)] != kSentinel) return false;
    return true;
  }
};

struct Member {
  const char* name;
  Kernel KernelSet::*kernel;
};

const Member kMembers[] = {
    {"blendColor", &KernelSet::blendColor},
    {"blendColorMasked", &KernelSet::blendColorMasked},
    {"blendBitmap", &KernelSet::blendBitmap},
    {"blendBitmapAlpha", &KernelSet::blendBitmapAlpha},
    {"blendBitmapMasked", &KernelSet::blendBitmapMasked},
    {"blendBitmapMaskedAlpha", &KernelSet::blendBitmapMaskedAlpha},
    {"blendGlyph", &KernelSet::blendGlyph},
    {"blendGlyphMasked", &KernelSet::blendGlyphMasked},
    {"copyBitmap", &KernelSet::copyBitmap},
    {"modulateBitmap", &KernelSet::modulateBitmap},
    {"copyBitmapMasked", &KernelSet::copyBitmapMasked},
    {"copyBitmapMaskedAlpha", &KernelSet::copyBitmapMaskedAlpha},
    {"fillSolid", &KernelSet::fillSolid},
    {"fillZero", &KernelSet::fillZero},
};

struct SimdSet {
  const char* name;
  const KernelSet* set;
};

// The SIMD sets this build has and this processor runs.
std::vector<SimdSet> SimdSets() {
  std::vector<SimdSet> sets;
  if (Sse2Kernels()) sets.push_back({"SSE2", Sse2Kernels()});
  if (Avx2KernelsIfSupported()) sets.push_back({"AVX2", Avx2KernelsIfSupported()});
  return sets;
}

void PrintTo(const Member& value, std::ostream* out) { *out << value.name; }

class SimdEqualsScalar : public ::testing::TestWithParam<Member> {};

// One set's kernel against the reference: every width, offset, source row
// order and alpha class.
void CompareRandomRows(const SimdSet& simd, const Member& member) {
  std::mt19937 rng(20261212);
  const std::uint8_t alphas[] = {0, 1, 127, 128, 254, 255};
  for (std::int32_t width = 1; width <= 17; ++width) {
    // A gap of 0 with offset 0 makes the rows contiguous: the kernels may
    // then walk the whole block as one row.
    for (std::int32_t offset : {0, 1, 3}) {
      for (std::int32_t gap : {0, 5}) {
        for (bool topDownSource : {false, true}) {
          for (std::uint8_t alpha : alphas) {
            const std::ptrdiff_t stride = width + offset + gap;
            Buffer dst(rng, stride), src(rng, stride), mask(rng, stride);
            // Glyph coverage: many zeros so the walk's skips and groups mix.
            std::vector<std::uint8_t> coverage(std::size_t(stride * kRows) + 2 * kBorder, 0x5A);
            for (std::ptrdiff_t i = 0; i < stride * kRows; ++i)
              coverage[std::size_t(kBorder + i)] = rng() % 3 == 0 ? 0 : std::uint8_t(rng());
            // A few zero mask pixels for the masked glyph walk.
            for (std::ptrdiff_t i = 0; i < stride * kRows; i += 5) mask.pixels[std::size_t(kBorder + i)] = 0;

            BlendJob job{dst.Row(0, offset), stride, width, kRows};
            job.src = topDownSource ? src.Row(kRows - 1, offset) : src.Row(0, offset);
            job.srcStride = topDownSource ? -stride : stride;
            job.mask = mask.Row(0, offset);
            job.maskStride = stride;
            job.coverage = coverage.data() + kBorder + (topDownSource ? (kRows - 1) * stride : 0) + offset;
            job.coverageStride = topDownSource ? -stride : stride;
            job.color = RandomPremultiplied(rng);
            job.alpha = alpha;

            Buffer expected = dst;
            const std::vector<std::uint32_t> srcBefore = src.pixels, maskBefore = mask.pixels;
            BlendJob reference = job;
            reference.dst = expected.Row(0, offset);
            (ScalarKernels().*member.kernel)(reference);
            (simd.set->*member.kernel)(job);

            ASSERT_EQ(dst.pixels, expected.pixels)
                << simd.name << " " << member.name << " width " << width << " offset " << offset << " gap " << gap
                << " alpha " << int(alpha) << (topDownSource ? " top-down" : " bottom-up");
            ASSERT_TRUE(dst.BordersIntact()) << simd.name << " " << member.name << " width " << width;
            ASSERT_EQ(src.pixels, srcBefore) << simd.name << " " << member.name;
            ASSERT_EQ(mask.pixels, maskBefore) << simd.name << " " << member.name;
          }
        }
      }
    }
  }
}

TEST_P(SimdEqualsScalar, RandomRowsAllWidthsAndOffsets) {
  if (SimdSets().empty()) GTEST_SKIP() << "no SIMD kernels on this machine";
  for (const SimdSet& simd : SimdSets()) CompareRandomRows(simd, GetParam());
}

// The pixels of each row between the job's width and the next row's start
// are never touched, whatever the width's remainder.
void CompareRowEnds(const SimdSet& simd, const Member& member) {
  std::mt19937 rng(7);
  for (std::int32_t width = 1; width <= 17; ++width) {
    const std::ptrdiff_t stride = width + 6;
    Buffer dst(rng, stride), src(rng, stride), mask(rng, stride);
    const Buffer before = dst;
    std::vector<std::uint8_t> coverage(std::size_t(stride * kRows), 200);
    BlendJob job{dst.Row(0, 2), stride, width, kRows};
    job.src = src.Row(0, 2);
    job.srcStride = stride;
    job.mask = mask.Row(0, 2);
    job.maskStride = stride;
    job.coverage = coverage.data() + 2;
    job.coverageStride = stride;
    job.color = 0x80402010;
    job.alpha = 77;
    (simd.set->*member.kernel)(job);
    for (std::int32_t row = 0; row < kRows; ++row) {
      for (std::ptrdiff_t x = 0; x < stride; ++x) {
        if (x >= 2 && x < 2 + width) continue;
        ASSERT_EQ(dst.pixels[std::size_t(kBorder + row * stride + x)],
                  before.pixels[std::size_t(kBorder + row * stride + x)])
            << simd.name << " " << member.name << " width " << width << " row " << row << " x " << x;
      }
    }
  }
}

TEST_P(SimdEqualsScalar, LeavesTheRestOfEachRowAlone) {
  if (SimdSets().empty()) GTEST_SKIP() << "no SIMD kernels on this machine";
  for (const SimdSet& simd : SimdSets()) CompareRowEnds(simd, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kernels, SimdEqualsScalar, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace UI
}  // namespace Helvar
