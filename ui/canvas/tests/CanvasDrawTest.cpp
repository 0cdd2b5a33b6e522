// Draw and Fill: the stated cases, and random calls against a pixel-by-pixel
// model of the clipping rules.
#include <climits>
#include <random>
#include <vector>

#include "ui/canvas/tests/CanvasFixture.h"
#include "ui/kernels/Kernels.h"

namespace Helvar {
namespace UI {
namespace {

// The fixed cases draw on the fixture's 16x12 canvas, whose pixels start at zero, and check single
// pixels against worked-out values. The random test makes its own 23x19 canvas each round,
// snapshots it, performs one Draw or Fill, and then recomputes each pixel from the snapshot with a
// scalar kernel on a 1x1 job. Its expected values therefore check area, mask and kernel choice,
// while the arithmetic is taken from the scalar kernels. Colours are packed with blue in the
// lowest byte and alpha in the highest.
constexpr std::uint32_t Bgra(std::uint32_t b, std::uint32_t g, std::uint32_t r, std::uint32_t a) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Colour channels of 255 come out as 254 while alpha stays 255, in Fill as well as in Clear. Pixel
// (15, 11) is the last one of the 16x12 canvas, so Clear must reach the far corner.
TEST_F(CanvasTest, OpaqueWhiteFillsAndClearsAs0xFFFEFEFE) {
  canvas->SetBackgroundColor(0xFFFFFFFF);
  ASSERT_EQ(canvas->Fill(Rect{1, 1, 2, 2}, 255), S_OK);
  EXPECT_EQ(At(1, 1), 0xFFFEFEFEu);
  EXPECT_EQ(At(0, 0), 0u);
  ASSERT_EQ(canvas->Clear(), S_OK);
  EXPECT_EQ(At(0, 0), 0xFFFEFEFEu);
  EXPECT_EQ(At(15, 11), 0xFFFEFEFEu);
}

TEST_F(CanvasTest, TransparentFillClearsAlsoUnderAMask) {
  FillBitmap(canvas->GetBitmap(), 0xFF102030);
  Bitmap mask(1, 1);  // would limit the area to (0, 0) if it were used
  canvas->SetMask(mask, Point{0, 0});
  canvas->SetBackgroundColor(0xFFFFFFFF);
  // Transparency arrives in two ways: here by a call alpha of 0 with an opaque colour, below by a
  // colour whose own alpha is 0. Both must store zeros outside the mask's single pixel.
  ASSERT_EQ(canvas->Fill(Rect{2, 2, 3, 3}, 0), S_OK);
  canvas->SetBackgroundColor(0x00FFFFFF);
  ASSERT_EQ(canvas->Fill(Rect{8, 2, 3, 3}, 255), S_OK);
  EXPECT_EQ(At(2, 2), 0u);
  EXPECT_EQ(At(4, 4), 0u);
  EXPECT_EQ(At(10, 4), 0u);
  // The first rectangle covers 2 to 4 in both directions, so (5, 5) is just past its exclusive
  // edge.
  EXPECT_EQ(At(5, 5), 0xFF102030u);
}

// Unlike Fill, which clears at alpha 0, Draw with a plain colour must leave the old pixels exactly
// as they are.
TEST_F(CanvasTest, TransparentDrawOfAColourIsSkipped) {
  FillBitmap(canvas->GetBitmap(), Bgra(200, 100, 50, 255));
  canvas->SetBackgroundColor(0xFFFFFFFF);
  ASSERT_EQ(canvas->Draw(Rect{0, 0, 16, 12}, 0), S_OK);
  EXPECT_EQ(At(3, 3), Bgra(200, 100, 50, 255));
}

TEST_F(CanvasTest, TransparentDrawOfABitmapStillDarkens) {
  FillBitmap(canvas->GetBitmap(), Bgra(200, 100, 50, 255));
  Bitmap source(4, 4);
  FillBitmap(source, 0xFFFFFFFF);
  ASSERT_EQ(canvas->Draw(source, Point{0, 0}, Rect{0, 0, 4, 4}, 0), S_OK);
  // The blend still runs at alpha 0 and costs each channel one step, alpha included: 200 becomes
  // 199 and 255 becomes 254. Skipping the call as a shortcut would change this result.
  EXPECT_EQ(At(0, 0), Bgra(199, 99, 49, 254));
  EXPECT_EQ(At(3, 3), Bgra(199, 99, 49, 254));
  EXPECT_EQ(At(4, 4), Bgra(200, 100, 50, 255));
}

TEST_F(CanvasTest, SourceRectSelectsPixelsInTheSourcesCoordinates) {
  Bitmap source(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) PixelAt(source, x, y) = 0xFF000000u | std::uint32_t(y * 16 + x);
  // The position places the source's origin, not the rectangle's corner. Source pixel (2, 2) thus
  // lands on 5 + 2 = 7, and canvas pixel (7, 8) shows source (2, 3), whose low byte is 3 * 16 + 2
  // = 50.
  ASSERT_EQ(canvas->Draw(source, Point{5, 5}, Rect{2, 2, 3, 3}, 255), S_OK);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= 7 && x <= 9 && y >= 7 && y <= 9;
      EXPECT_EQ(At(x, y), inside ? 0xFF000000u | std::uint32_t((y - 5) * 16 + (x - 5)) : 0u) << x << "," << y;
    }
  // A rect outside the source draws nothing and succeeds.
  FillBitmap(canvas->GetBitmap(), 0x01020304);
  EXPECT_EQ(canvas->Draw(source, Point{5, 5}, Rect{-5, 0, 3, 3}, 255), S_OK);
  EXPECT_EQ(canvas->Fill(source, Point{5, 5}, Rect{-5, 0, 3, 3}, 255), S_OK);
  EXPECT_EQ(At(5, 5), 0x01020304u);
}

// A raw bitmap is top-down, a Bitmap bottom-up: the same four values show
// in opposite rows.
TEST_F(CanvasTest, RawRowsAreTopDownBitmapRowsBottomUp) {
  std::uint32_t four[4] = {0xFF0000A1, 0xFF0000B2, 0xFF0000C3, 0xFF0000D4};
  ASSERT_EQ(canvas->Fill(RawBitmap{four, Size{2, 2}}, Point{0, 0}, Rect{0, 0, 2, 2}, 255), S_OK);
  EXPECT_EQ(At(0, 0), four[0]);
  EXPECT_EQ(At(1, 0), four[1]);
  Bitmap bitmap(2, 2);
  // The values are copied in memory order without a flip, so four[0] and four[1] form the bottom
  // row and four[2] and four[3] the top one.
  std::copy_n(four, 4, bitmap.GetPixels());
  ASSERT_EQ(canvas->Fill(bitmap, Point{4, 0}, Rect{0, 0, 2, 2}, 255), S_OK);
  EXPECT_EQ(At(4, 0), four[2]);
  EXPECT_EQ(At(5, 0), four[3]);
  EXPECT_EQ(At(4, 1), four[0]);
}

TEST_F(CanvasTest, SourcesWithoutPixelsFail) {
  const Rect all{0, 0, 4, 4};
  std::uint32_t pixel = 0;
  struct Case {
    RawBitmap raw;
  } raws[] = {{{nullptr, Size{2, 2}}}, {{&pixel, Size{0, 1}}}, {{&pixel, Size{1, -1}}}};
  for (const Case& c : raws) {
    EXPECT_EQ(canvas->Draw(c.raw, Point{0, 0}, all, 255), E_FAIL);
    EXPECT_EQ(canvas->Fill(c.raw, Point{0, 0}, all, 255), E_FAIL);
  }
  EXPECT_EQ(canvas->Draw(Bitmap(), Point{0, 0}, all, 255), E_FAIL);
  // A missing source fails even at alpha 0, where a Fill from a valid source would clear the area.
  EXPECT_EQ(canvas->Fill(Bitmap(), Point{0, 0}, all, 0), E_FAIL);
}

// Positions near the ends of the int range clip away instead of wrapping.
TEST_F(CanvasTest, FarPositionsDoNotWrap) {
  Bitmap source(4, 4);
  FillBitmap(source, 0xFFFFFFFF);
  // Offset plus position is 2 * INT_MAX, which would wrap to -2 in 32 bits; the 4x4 source would
  // then cover canvas pixels 0 and 1 instead of none.
  canvas->SetOffset(Point{INT_MAX, INT_MAX});
  EXPECT_EQ(canvas->Draw(source, Point{INT_MAX, INT_MAX}, Rect{0, 0, 4, 4}, 255), S_OK);
  EXPECT_EQ(canvas->Fill(Rect{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, 255), S_OK);
  canvas->SetOffset(Point{INT_MIN, INT_MIN});
  EXPECT_EQ(canvas->Draw(source, Point{INT_MIN, INT_MIN}, Rect{INT_MAX, INT_MAX, 4, 4}, 255), S_OK);
  canvas->SetOffset(Point{0, 0});
  EXPECT_EQ(canvas->Fill(Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 255), S_OK);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(At(x, y), 0u);
}

// Drawing the canvas' own bitmap onto itself reads the pixels as they were.
TEST_F(CanvasTest, DrawingItsOwnBitmapReadsACopy) {
  Bitmap self = canvas->GetBitmap();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) At(x, y) = 0xFF000000u | std::uint32_t(y * 16 + x);
  ASSERT_EQ(canvas->Fill(self, Point{1, 1}, Rect{0, 0, 16, 12}, 255), S_OK);
  EXPECT_EQ(At(1, 1), 0xFF000000u);
  // The last pixel must hold what (14, 10) held before the call, 10 * 16 + 14 = 174 in the low
  // bits.
  EXPECT_EQ(At(15, 11), 0xFF000000u | std::uint32_t(10 * 16 + 14));
}

// One canvas call against the rules applied to each pixel on its own.
struct ModelCall {
  // True calls Draw, false calls Fill.
  bool blend;
  bool raw;
  std::uint8_t alpha;
  // The offset shifts the position only; maskAt is in canvas coordinates.
  Point offset, pos, maskAt;
  // The rect is in source coordinates and the clip in canvas coordinates. A clip with a width or
  // height below 1 means no clipping.
  Rect rect, clip;
  Size sourceSize, maskSize;  // mask size 0: no mask
};

TEST(CanvasModel, RandomCallsMatchThePerPixelRules) {
  std::mt19937 rng(99);
  // Both ends are included, and lo must not exceed hi.
  auto in = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
  auto premultiplied = [&] {
    // About half the pixels are opaque. Each colour is drawn modulo a + 1, so it never exceeds its
    // alpha, as premultiplied pixels require.
    const std::uint32_t a = rng() % 2 ? 255 : rng() % 256;
    return (a << 24) | ((rng() % (a + 1)) << 16) | ((rng() % (a + 1)) << 8) | (rng() % (a + 1));
  };
  const int W = 23, H = 19;
  const std::uint8_t alphas[] = {0, 1, 128, 254, 255};
  for (int round = 0; round < 400; ++round) {
    ModelCall c;
    c.blend = rng() % 2;
    c.raw = rng() % 2;
    c.alpha = alphas[rng() % 5];
    c.offset = Point{in(-6, 6), in(-6, 6)};
    c.pos = Point{in(-8, 20), in(-8, 16)};
    c.sourceSize = Size{in(1, 13), in(1, 11)};
    // Widths and heights may be zero or negative; such a call has an empty area and must still
    // return S_OK.
    c.rect = Rect{in(-4, 8), in(-4, 8), in(-2, 14), in(-2, 12)};
    c.clip = rng() % 2 ? Rect{in(-3, 18), in(-3, 15), in(0, 12), in(0, 12)} : Rect{0, 0, 0, 0};
    c.maskSize = rng() % 2 ? Size{in(1, 20), in(1, 16)} : Size{0, 0};
    c.maskAt = Point{in(-4, 10), in(-4, 10)};

    Canvas* canvas = PlainCanvas::Make(Size{W, H});
    ASSERT_NE(canvas, nullptr);
    for (std::uint32_t* p = canvas->GetBitmap().GetPixels(), *e = p + W * H; p != e; ++p) *p = premultiplied();
    std::vector<std::uint32_t> source(std::size_t(c.sourceSize.width) * c.sourceSize.height);
    for (auto& p : source) p = premultiplied();
    Bitmap sourceBitmap(c.sourceSize.width, c.sourceSize.height);
    std::copy(source.begin(), source.end(), sourceBitmap.GetPixels());
    Bitmap mask(c.maskSize.width, c.maskSize.height);
    if (mask.IsOk())
      for (std::uint32_t* p = mask.GetPixels(), *e = p + c.maskSize.width * c.maskSize.height; p != e; ++p)
        *p = premultiplied();

    // The pixels themselves are copied, because the call below overwrites the canvas and the model
    // needs the old destination values.
    const Bitmap before = [&] {
      Bitmap copy(W, H);
      std::copy_n(canvas->GetBitmap().GetPixels(), W * H, copy.GetPixels());
      return copy;
    }();
    // The model subtracts only maskAt when it looks up the mask, so the mask has to be set before
    // the offset.
    canvas->SetMask(mask, c.maskAt);  // offset still 0 here
    canvas->SetOffset(c.offset);
    canvas->SetClip(c.clip);
    const RawBitmap raw{source.data(), c.sourceSize};
    HLVRESULT result;
    if (c.blend)
      result = c.raw ? canvas->Draw(raw, c.pos, c.rect, c.alpha) : canvas->Draw(sourceBitmap, c.pos, c.rect, c.alpha);
    else
      result = c.raw ? canvas->Fill(raw, c.pos, c.rect, c.alpha) : canvas->Fill(sourceBitmap, c.pos, c.rect, c.alpha);
    ASSERT_EQ(result, S_OK);

    const KernelSet& k = ScalarKernels();
    const bool clipOn = c.clip.width >= 1 && c.clip.height >= 1;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // This runs the placement backwards: with position 5 and offset 2, canvas x 9 reads source
        // x 2.
        const int sx = x - c.pos.x - c.offset.x, sy = y - c.pos.y - c.offset.y;
        bool inArea = sx >= 0 && sy >= 0 && sx < c.sourceSize.width && sy < c.sourceSize.height &&
                      sx >= c.rect.x && sy >= c.rect.y && sx < c.rect.x + c.rect.width && sy < c.rect.y + c.rect.height;
        if (clipOn)
          inArea = inArea && x >= c.clip.x && y >= c.clip.y && x < c.clip.x + c.clip.width && y < c.clip.y + c.clip.height;
        std::uint32_t expected = PixelAt(before, x, y);
        const int mx = x - c.maskAt.x, my = y - c.maskAt.y;
        const bool masked = mask.IsOk();
        const bool inMask = !masked || (mx >= 0 && my >= 0 && mx < c.maskSize.width && my < c.maskSize.height);
        // This case comes before the mask test because a Fill at alpha 0 clears the whole area,
        // even where the mask does not reach. A Draw at alpha 0 goes on to its kernel.
        if (inArea && !c.blend && c.alpha == 0) {
          expected = 0;
        } else if (inArea && inMask) {
          std::uint32_t s = c.raw ? source[std::size_t(sy) * c.sourceSize.width + sx]
                                  : PixelAt(sourceBitmap, sx, sy);
          std::uint32_t m = masked ? PixelAt(mask, mx, my) : 0;
          // The job's destination is the local value, so the kernel reads the old pixel from it
          // and leaves the result there. Pixels outside the area or the mask keep the snapshot
          // value.
          BlendJob job{&expected, 1, 1, 1};
          job.src = &s;
          job.mask = &m;
          job.alpha = c.alpha;
          // The alpha is repeated in all four bytes, so 128 gives 0x80808080.
          job.color = 0x01010101u * c.alpha;
          // Alpha 255 selects the kernels without an alpha step, and any other value the alpha
          // variants. The two may round differently, so the choice must match the canvas' own for
          // the exact comparison below.
          Kernel kernel;
          if (c.blend)
            kernel = masked ? (c.alpha == 255 ? k.blendBitmapMasked : k.blendBitmapMaskedAlpha)
                            : (c.alpha == 255 ? k.blendBitmap : k.blendBitmapAlpha);
          else
            kernel = masked ? (c.alpha == 255 ? k.copyBitmapMasked : k.copyBitmapMaskedAlpha)
                            : (c.alpha == 255 ? k.copyBitmap : k.modulateBitmap);
          kernel(job);
        }
        ASSERT_EQ(PixelAt(canvas->GetBitmap(), x, y), expected)
            << "round " << round << " pixel " << x << "," << y << (c.blend ? " Draw" : " Fill")
            << (c.raw ? " raw" : " bitmap") << " alpha " << int(c.alpha) << (masked ? " masked" : "");
      }
    canvas->Release();
  }
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
