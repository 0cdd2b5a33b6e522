// The vectorised backdrop blend against its plain reference: every opacity
// over every top alpha, with channels at the ends of their ranges (also
// above the alpha, which no premultiplied picture should hold but a canvas
// may), and runs whose length and start leave tails on both sides of the
// vector lanes; and runs of one top colour (the launcher's background),
// which take a path of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "shell/desktop/BackdropBlend.h"
#include "shell/desktop/tests/BackdropBlendReference.h"

namespace Helvar {
namespace UI {
namespace {

struct Pair {
  std::vector<std::uint32_t> over, under;
};

void ExpectSameAsReference(const Pair& pair, std::size_t first, std::size_t count, std::uint8_t alpha) {
  std::vector<std::uint32_t> fast(count + 2, 0x12345678u), reference(count + 2, 0x12345678u);
  BlendOverBackdrop(pair.over.data() + first, pair.under.data() + first, fast.data() + 1, count, alpha);
  test::BlendOverBackdropReference(pair.over.data() + first, pair.under.data() + first, reference.data() + 1, count,
                                   alpha);
  // The guards on either side stay untouched.
  EXPECT_EQ(fast.front(), 0x12345678u);
  EXPECT_EQ(fast.back(), 0x12345678u);
  for (std::size_t i = 0; i < count; ++i)
    ASSERT_EQ(fast[i + 1], reference[i + 1]) << "pixel " << i << " of " << count << " from " << first << ", alpha "
                                             << int{alpha} << ", over " << std::hex << pair.over[first + i]
                                             << " under " << pair.under[first + i];
}

TEST(BackdropBlendTest, EqualsTheReferenceAtTheEndsOfEveryRange) {
  Pair pair;
  const std::uint32_t unders[] = {0x00000000u, 0xFF01FE7Fu, 0xFFFFFFFFu, 0x80FF0080u};
  for (std::uint32_t top_alpha = 0; top_alpha < 256; ++top_alpha)
    for (std::uint32_t colour : {0u, top_alpha / 2, top_alpha, 255u})
      for (std::uint32_t under : unders) {
        pair.over.push_back(top_alpha << 24 | colour << 16 | (255 - colour) << 8 | (colour ^ 0x5A));
        pair.under.push_back(under);
      }
  for (int alpha = 0; alpha < 256; ++alpha) {
    ExpectSameAsReference(pair, 0, pair.over.size(), static_cast<std::uint8_t>(alpha));
    if (HasFatalFailure()) return;
  }
}

TEST(BackdropBlendTest, EqualsTheReferenceForShortAndMisalignedRuns) {
  std::mt19937 random(51);
  Pair pair;
  for (int i = 0; i < 300; ++i) {
    pair.over.push_back(random());
    pair.under.push_back(random());
  }
  for (std::size_t first : {0, 1, 3, 7})
    for (std::size_t count : {0, 1, 5, 8, 15, 17, 31, 33, 64, 67, 255})
      for (int alpha : {0, 1, 128, 254, 255}) {
        ExpectSameAsReference(pair, first, count, static_cast<std::uint8_t>(alpha));
        if (HasFatalFailure()) return;
      }
}

TEST(BackdropBlendTest, EqualsTheReferenceOverOneColour) {
  std::mt19937 random(7);
  std::vector<std::uint32_t> under(300);
  for (std::uint32_t& pixel : under) pixel = random();
  // Every channel value below, at the ends of the blend's range.
  for (std::uint32_t i = 0; i < 256; ++i) under[i] = i * 0x01010101u;
  for (std::uint32_t top : {0xFF000000u, 0x96000000u, 0xFF102030u, 0x80FF00FFu, 0x00FFFFFFu, 0xFFFFFFFFu}) {
    const Pair pair{std::vector<std::uint32_t>(under.size(), top), under};
    for (int alpha = 0; alpha < 256; ++alpha)
      for (std::size_t first : {0, 3}) {
        ExpectSameAsReference(pair, first, under.size() - first, static_cast<std::uint8_t>(alpha));
        if (HasFatalFailure()) return;
      }
  }
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
