// Drawing: where every line lands for each alignment, what the text area,
// the clip and the mask cut away, and the pixels of real glyphs against the
// same glyphs rendered by FreeType without the cache and blended by the
// scalar reference kernel.
#include "TextTestSupport.h"
#include "ui/kernels/Kernels.h"
#include "ui/text/TextFlags.h"

namespace Helvar::UI::test {
namespace {

using namespace TEXT;

constexpr std::uint32_t BLACK = 0xFF000000;
// Opaque black over a clear pixel at full coverage: mul(255, 255) = 254.
constexpr std::uint32_t INK = 0xFE000000;

// Top-down pixels of a bitmap.
std::vector<std::uint32_t> Pixels(const Bitmap& bitmap) {
  std::vector<std::uint32_t> out;
  const int width = bitmap.GetWidth();
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    const std::uint32_t* row = bitmap.GetPixels() + std::size_t(bitmap.GetHeight() - 1 - y) * width;
    out.insert(out.end(), row, row + width);
  }
  return out;
}

// Rows of '.' (clear), '#' (ink) and '+' (anything else), for a
// readable failure.
std::string Art(const std::vector<std::uint32_t>& pixels, int width) {
  std::string art;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i % width == 0) art += '\n';
    art += pixels[i] == 0 ? '.' : pixels[i] == INK ? '#' : '+';
  }
  return art;
}

TextTarget Target(const Bitmap& bitmap, const Bitmap& mask, const Font* font, const Font* fallback = nullptr) {
  return TextTarget{bitmap, mask, {0, 0}, {0, 0, 0, 0}, {0, 0}, Color(BLACK), font, fallback};
}

struct PlaceCase {
  const char* title;
  const wchar_t* text;
  Rect rect;
  int flags;
  std::vector<std::wstring> drawn;  // the characters each line draws
  std::vector<Point> pens;          // where each line starts (left, top)
};

class TextPlaceTest : public TextTest, public testing::WithParamInterface<PlaceCase> {};

// Blocks glyphs are solid boxes: the expected picture is their boxes, cut
// to the rectangle, in black ink.
TEST_P(TextPlaceTest, LinesLandWhereTheFlagsSay) {
  const PlaceCase& c = GetParam();
  Bitmap bitmap(100, 60);
  const Bitmap noMask;
  ASSERT_EQ(DrawText(Target(bitmap, noMask, blocks_.get()), c.text, c.rect, c.flags, 255), S_OK);

  std::vector<std::uint32_t> expected(100 * 60, 0);
  for (std::size_t line = 0; line < c.drawn.size(); ++line) {
    int pen = c.pens[line].x;
    for (wchar_t ch : c.drawn[line]) {
      const BlockGlyph* glyph = FindBlock(ch);
      ASSERT_TRUE(glyph) << static_cast<int>(ch);
      const int top = c.pens[line].y + 16 - glyph->top;
      for (int y = top; y < top + glyph->height; ++y)
        for (int x = pen + glyph->left; x < pen + glyph->left + glyph->width; ++x)
          if (x >= c.rect.x && x < c.rect.x + c.rect.width && y >= c.rect.y && y < c.rect.y + c.rect.height)
            expected[y * 100 + x] = INK;
      pen += glyph->advance;
    }
  }
  EXPECT_EQ(Art(Pixels(bitmap), 100), Art(expected, 100));
}

const Rect AREA{10, 5, 60, 40};

INSTANTIATE_TEST_SUITE_P(
    Table, TextPlaceTest,
    testing::Values(
        PlaceCase{"TopLeft", L"A\nBc", AREA, 0, {L"A", L"Bc"}, {{10, 5}, {10, 24}}},
        PlaceCase{"Center", L"A\nBc", AREA, CENTER, {L"A", L"Bc"}, {{35, 5}, {32, 24}}},
        PlaceCase{"Right", L"A\nBc", AREA, RIGHT, {L"A", L"Bc"}, {{60, 5}, {55, 24}}},
        PlaceCase{"RightBeatsCenter", L"A\nBc", AREA, RIGHT | CENTER, {L"A", L"Bc"}, {{60, 5}, {55, 24}}},
        PlaceCase{"Middle", L"A\nBc", AREA, MIDDLE, {L"A", L"Bc"}, {{10, 6}, {10, 25}}},
        PlaceCase{"Bottom", L"A\nBc", AREA, BOTTOM, {L"A", L"Bc"}, {{10, 7}, {10, 26}}},
        PlaceCase{"BottomBeatsMiddle", L"A\nBc", AREA, BOTTOM | MIDDLE, {L"A", L"Bc"}, {{10, 7}, {10, 26}}},
        PlaceCase{"CenterMiddle", L"A\nBc", AREA, CENTER | MIDDLE, {L"A", L"Bc"}, {{35, 6}, {32, 25}}},
        PlaceCase{"TallBlockStartsAtTheTop", L"A\nA\nA", AREA, BOTTOM, {L"A", L"A", L"A"},
                  {{10, 5}, {10, 24}, {10, 43}}},
        PlaceCase{"WideLineRightAlignedStartsLeftOfTheRect", L"AAAAAAA", AREA, RIGHT, {L"AAAAAAA"}, {{0, 5}}},
        PlaceCase{"WideLineCentredTruncatesTowardZero", L"AAAAAAA", AREA, CENTER, {L"AAAAAAA"}, {{5, 5}}},
        PlaceCase{"MissingCharacterDrawnAsQuestionMarkAfterAlignment", L"AzB", AREA, RIGHT, {L"A?B"}, {{48, 5}}},
        PlaceCase{"WrappedLines", L"ABBc", Rect{10, 5, 30, 50}, WRAP, {L"AB", L"Bc"}, {{10, 5}, {10, 24}}},
        PlaceCase{"SingleLineDrawsTheOverflowingCharacter", L"AB\nc", Rect{10, 5, 15, 40}, SINGLE_LINE, {L"AB"},
                  {{10, 5}}},
        PlaceCase{"DescenderBelowTheBaseline", L"g", AREA, 0, {L"g"}, {{10, 5}}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.title); });

TEST_F(TextTest, OffsetClipAndBitmapEdgeCutGlyphs) {
  Bitmap bitmap(40, 30);
  const Bitmap noMask;
  TextTarget target = Target(bitmap, noMask, blocks_.get());
  target.offset = Point{-5, 3};
  target.clip = Rect{0, 0, 12, 30};
  // A's box: pen (0 - 5, 0 + 3) + (1, 6) = (-4, 9), 8 x 10: columns 0-3 are on
  // the bitmap; B (pen 5) is cut by the clip at column 12.
  ASSERT_EQ(DrawText(target, L"AB", Rect{0, 0, 100, 100}, 0, 255), S_OK);
  std::vector<std::uint32_t> expected(40 * 30, 0);
  for (int y = 9; y < 19; ++y) {
    for (int x = 0; x < 4; ++x) expected[y * 40 + x] = INK;
    for (int x = 5; x < 12; ++x) expected[y * 40 + x] = INK;
  }
  EXPECT_EQ(Art(Pixels(bitmap), 40), Art(expected, 40));
}

TEST_F(TextTest, NothingDrawnWhenTheEffectiveAlphaIsZero) {
  Bitmap bitmap(40, 30);
  const Bitmap noMask;
  TextTarget target = Target(bitmap, noMask, blocks_.get());
  EXPECT_EQ(DrawText(target, L"AB", Rect{0, 0, 40, 30}, 0, 0), S_OK);
  target.foreground = Color(0x00FFFFFF);
  EXPECT_EQ(DrawText(target, L"AB", Rect{0, 0, 40, 30}, 0, 255), S_OK);
  EXPECT_EQ(Pixels(bitmap), std::vector<std::uint32_t>(40 * 30, 0));
}

TEST_F(TextTest, DrawFailures) {
  Bitmap bitmap(10, 10);
  const Bitmap none;
  EXPECT_EQ(DrawText(Target(bitmap, none, blocks_.get()), nullptr, Rect{0, 0, 10, 10}, 0, 255), E_INVALIDARG);
  EXPECT_EQ(DrawText(Target(bitmap, none, nullptr), L"A", Rect{0, 0, 10, 10}, 0, 255), E_FAIL);
  EXPECT_EQ(DrawText(Target(none, none, blocks_.get()), L"A", Rect{0, 0, 10, 10}, 0, 255), E_FAIL);
}

// Real anti-aliased glyphs in a colour with alpha over an opaque background,
// against the reference: FreeType's own rendering, blended glyph by glyph
// with the scalar kernel (masked when a mask is in force).
class TextPixelsTest : public TextTest, public testing::WithParamInterface<bool> {};

TEST_P(TextPixelsTest, LineEqualsDirectRenderingBlendedByTheScalarKernel) {
  const bool masked = GetParam();
  constexpr int W = 160;
  constexpr int H = 30;
  const Color foreground(0xC0F0A010);
  const std::uint8_t alpha = 200;
  Bitmap drawn(W, H);
  Bitmap reference(W, H);
  Bitmap mask;
  for (Bitmap* bitmap : {&drawn, &reference})
    std::fill(bitmap->GetPixels(), bitmap->GetPixels() + W * H, 0xFF204060u);
  if (masked) {
    // Bottom-up rows: a gradient in every channel, fully clear on the right.
    mask.Create(W, H);
    for (int i = 0; i < W * H; ++i) mask.GetPixels()[i] = (i % W) < 100 ? 0x01010101u * ((i * 7) % 256) : 0;
  }

  const std::wstring text = L"Hello, world";
  TextTarget target = Target(drawn, mask, primary_.get(), fallback_.get());
  target.foreground = foreground;
  ASSERT_EQ(DrawText(target, text.c_str(), Rect{4, 3, W - 4, H - 3}, 0, alpha), S_OK);

  int pen = 4;
  const int baseline = 3 + 16;
  for (wchar_t ch : text) {
    const DirectGlyph glyph = RenderDirect(DEJAVU_SANS, 0, 16, 16, ch);
    if (glyph.width > 0) {
      const int x = pen + glyph.left;
      const int bottom = baseline - glyph.top + glyph.height - 1;  // lowest row, top-down
      ASSERT_TRUE(x >= 0 && x + glyph.width <= W && bottom < H);
      BlendJob job{reference.GetPixels() + std::size_t(H - 1 - bottom) * W + x, W, glyph.width, glyph.height};
      job.coverage = glyph.coverage.data() + std::size_t(glyph.height - 1) * glyph.width;
      job.coverageStride = -glyph.width;
      job.color = PremultiplyColor(foreground.argb, alpha);
      if (masked) {
        job.mask = mask.GetPixels() + std::size_t(H - 1 - bottom) * W + x;
        job.maskStride = W;
        ScalarKernels().blendGlyphMasked(job);
      } else {
        ScalarKernels().blendGlyph(job);
      }
    }
    pen += glyph.xAdvance;
  }
  EXPECT_EQ(Pixels(drawn), Pixels(reference));
}

INSTANTIATE_TEST_SUITE_P(Mask, TextPixelsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Masked" : "Plain"; });

}  // namespace
}  // namespace Helvar::UI::test
