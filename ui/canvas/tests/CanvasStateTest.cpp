// Creation, interfaces, offset, clip, mask and bitmap binding.
#include <climits>

#include "helvar/Identifiers.h"
#include "ui/canvas/tests/CanvasFixture.h"

namespace Helvar {
namespace UI {
namespace {

TEST_F(CanvasTest, AnswersItsTwoInterfacesOnly) {
  void* out = nullptr;
  ASSERT_EQ(canvas->QueryInterface(HLV_ID_ICanvas, &out), S_OK);
  EXPECT_EQ(out, canvas);
  canvas->Release();
  ASSERT_EQ(canvas->QueryInterface(HLV_ID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, static_cast<IUnknown*>(canvas));
  canvas->Release();
  out = canvas;
  EXPECT_EQ(canvas->QueryInterface(HLV_ID_IFont, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

// Without a running font engine the canvas has no fonts and refuses text.
TEST_F(CanvasTest, TextFailsWithoutFonts) {
  EXPECT_EQ(canvas->GetFont(), nullptr);
  EXPECT_EQ(canvas->GetFallbackFont(), nullptr);
  Size extent{7, 7};
  EXPECT_EQ(canvas->GetTextExtent(L"abc", 100, 0, extent), E_FAIL);
  EXPECT_EQ(canvas->Draw(L"abc", Rect{0, 0, 10, 10}, 0, 255), E_FAIL);
  EXPECT_EQ(canvas->SetFont(nullptr), S_OK);
}

TEST_F(CanvasTest, ClipIsMovedByTheOffsetOfItsTime) {
  canvas->SetOffset(Point{100, 0});
  canvas->Clip(Rect{10, 10, 5, 5});
  EXPECT_EQ(canvas->GetPixelClip(), (Rect{110, 10, 5, 5}));
  canvas->SetOffset(Point{0, 0});
  canvas->Offset(Point{3, -2});
  EXPECT_EQ(canvas->GetPixelOffset(), (Point{3, -2}));
  Rect clip{};
  canvas->GetClip(clip);
  EXPECT_EQ(clip, (Rect{110, 10, 5, 5}));
  canvas->SetClip(Rect{1, 2, 3, 4});
  EXPECT_EQ(canvas->GetPixelClip(), (Rect{1, 2, 3, 4}));
}

TEST_F(CanvasTest, ClipInForceOnlyWithWidthAndHeight) {
  canvas->SetBackgroundColor(0xFF0000FF);
  struct Case {
    Rect clip;
    int painted;
  } cases[] = {
      {{0, 0, 0, 5}, 16 * 12},  // width below 1: no clipping
      {{0, 0, 5, 0}, 16 * 12},
      {{2, 3, 4, 5}, 4 * 5},
      {{14, 10, 10, 10}, 2 * 2},
  };
  for (const Case& c : cases) {
    canvas->Fill(Rect{0, 0, 16, 12}, 0);
    canvas->SetClip(c.clip);
    ASSERT_EQ(canvas->Fill(Rect{-100, -100, 1000, 1000}, 255), S_OK);
    int painted = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) painted += At(x, y) != 0;
    EXPECT_EQ(painted, c.painted) << c.clip.x << "," << c.clip.y << " " << c.clip.width << "x" << c.clip.height;
    canvas->SetClip(Rect{0, 0, 0, 0});
  }
}

TEST_F(CanvasTest, SizeChangesMakeFreshPixels) {
  At(0, 0) = 0xFF123456;
  EXPECT_EQ(canvas->SetSize(Size{16, 12}), S_OK);
  EXPECT_EQ(At(0, 0), 0xFF123456u);  // same size: pixels kept
  EXPECT_EQ(canvas->SetSize(Size{Bitmap::kMaxSide + 1, 2}), E_OUTOFMEMORY);
  EXPECT_EQ(canvas->GetPixelSize(), (Size{16, 12}));
  EXPECT_EQ(canvas->SetSize(Size{20, 2}), S_OK);
  EXPECT_EQ(canvas->GetPixelSize(), (Size{20, 2}));
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(canvas->SetSize(Size{0, 0}), S_OK);
  EXPECT_FALSE(canvas->IsOk());
  Size size{9, 9};
  EXPECT_EQ(canvas->GetBuffer(size), nullptr);
  EXPECT_EQ(size, (Size{9, 9}));
}

TEST(CanvasEmpty, EveryDrawFailsWithoutPixels) {
  Canvas* canvas = PlainCanvas::Make(Size{0, 0});
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(canvas->IsOk());
  Bitmap source(2, 2);
  std::uint32_t raw[4] = {};
  const RawBitmap rawBitmap{raw, Size{2, 2}};
  const Rect all{0, 0, 2, 2};
  EXPECT_EQ(canvas->Draw(all, 255), E_FAIL);
  EXPECT_EQ(canvas->Fill(all, 255), E_FAIL);
  EXPECT_EQ(canvas->Draw(source, Point{0, 0}, all, 255), E_FAIL);
  EXPECT_EQ(canvas->Fill(source, Point{0, 0}, all, 255), E_FAIL);
  EXPECT_EQ(canvas->Draw(rawBitmap, Point{0, 0}, all, 255), E_FAIL);
  EXPECT_EQ(canvas->Fill(rawBitmap, Point{0, 0}, all, 255), E_FAIL);
  EXPECT_EQ(canvas->Clear(), E_FAIL);
  EXPECT_EQ(canvas->Scroll(Rect{0, 0, -1, -1}, Point{1, 1}), E_FAIL);
  canvas->Release();
}

TEST_F(CanvasTest, BoundBitmapSharesPixels) {
  Bitmap target(3, 3);
  ASSERT_EQ(canvas->SetBitmap(target), S_OK);
  canvas->SetBackgroundColor(0xFF00FF00);
  canvas->Clear();
  EXPECT_EQ(PixelAt(target, 2, 2), 0xFF00FE00u);
  Size size{};
  EXPECT_EQ(canvas->GetBuffer(size), target.GetPixels());
  EXPECT_EQ(size, (Size{3, 3}));
  EXPECT_EQ(canvas->SetBitmap(Bitmap()), S_OK);
  EXPECT_FALSE(canvas->IsOk());
}

TEST_F(CanvasTest, MaskPositionIsFixedWhenSet) {
  Bitmap mask(2, 2);
  FillBitmap(mask, 0xFFFFFFFF);
  canvas->SetOffset(Point{5, 4});
  canvas->SetMask(mask, Point{1, 1});  // at (6, 5) for good
  canvas->SetOffset(Point{0, 0});
  canvas->SetBackgroundColor(0xFFFFFFFF);
  ASSERT_EQ(canvas->Fill(Rect{0, 0, 16, 12}, 255), S_OK);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= 6 && x < 8 && y >= 5 && y < 7;
      // mul(255, 254) = 253 for the colour bytes, mul(255, 255) = 254 alpha.
      EXPECT_EQ(At(x, y), inside ? 0xFEFDFDFDu : 0u) << x << "," << y;
    }
  canvas->SetMask(Bitmap(), Point{0, 0});
  canvas->Fill(Rect{0, 0, 16, 12}, 255);
  EXPECT_EQ(At(0, 0), 0xFFFEFEFEu);
}

TEST(CanvasUnpremultiply, StraightensAndClamps) {
  Bitmap bitmap(4, 1);
  std::uint32_t* p = bitmap.GetPixels();
  p[0] = (128u << 24) | (0u << 16) | (32u << 8) | 64u;  // B 64, G 32, R 0, A 128
  p[1] = (100u << 24) | (200u << 16);  // red above alpha: invalid, clamps
  p[2] = 0x00112233;                   // alpha 0 stays as it is
  p[3] = 0xFF102030;
  ASSERT_TRUE(Canvas::UnpremultiplyBitmap(bitmap));
  EXPECT_EQ(p[0], (128u << 24) | (0u << 16) | (63u << 8) | 127u);
  EXPECT_EQ(p[1], (100u << 24) | (255u << 16));
  EXPECT_EQ(p[2], 0x00112233u);
  EXPECT_EQ(p[3], 0xFF102030u);
  Bitmap empty;
  EXPECT_FALSE(Canvas::UnpremultiplyBitmap(empty));
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
