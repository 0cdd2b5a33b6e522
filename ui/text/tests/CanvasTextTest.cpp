// The canvas' text calls reach the text road with the canvas' own state:
// its fonts, foreground, offset, clip and mask.
#include "TextTestSupport.h"
#include "helvar/ui/Canvas.h"
#include "ui/text/TextFlags.h"

namespace Helvar::UI::test {
namespace {

// A canvas is given back with Release, so this deleter lets a failed ASSERT leave a test without
// leaking it.
struct CanvasDeleter {
  void operator()(Canvas* canvas) const {
    if (canvas) canvas->Release();
  }
};
using CanvasPtr = std::unique_ptr<Canvas, CanvasDeleter>;

TEST_F(TextTest, CanvasDrawsWithItsOwnState) {
  CanvasPtr canvas(Canvas::CreateInstance(Size{200, 40}, &HLV_MODULE));
  ASSERT_TRUE(canvas);
  ASSERT_TRUE(canvas->GetFont() && canvas->GetFallbackFont());
  Bitmap mask(120, 40);
  // All four channels hold the same value, which climbs by 5 per pixel and wraps at 256, so
  // neighbouring pixels differ and a misplaced mask can show.
  for (int i = 0; i < 120 * 40; ++i) mask.GetPixels()[i] = 0x01010101u * ((i * 5) % 256);
  canvas->SetForegroundColor(Color(0xE03060C0));
  canvas->SetOffset(Point{3, 2});
  canvas->SetMask(mask, Point{5, 0});
  canvas->Clip(Rect{0, 0, 150, 30});
  const wchar_t* text = L"Hello, \u4E16\u754C\nsecond line";
  const Rect rect{0, 0, 180, 36};
  const int flags = TEXT::CENTER | TEXT::MIDDLE;
  ASSERT_EQ(canvas->Draw(text, rect, flags, 180), S_OK);

  // The same call straight on the text road, the canvas' state spelt out.
  Bitmap expected(200, 40);
  // Mask corner and clip are expected moved by the canvas' offset: (5, 0) + (3, 2) = (8, 2), and
  // the clip's corner goes from (0, 0) to (3, 2).
  const TextTarget target{expected, mask, {8, 2}, {3, 2, 150, 30}, {3, 2}, Color(0xE03060C0),
                          canvas->GetFont(), canvas->GetFallbackFont()};
  ASSERT_EQ(DrawText(target, text, rect, flags, 180), S_OK);
  EXPECT_TRUE(std::equal(expected.GetPixels(), expected.GetPixels() + 200 * 40, canvas->GetBitmap().GetPixels()));
  // Two blank bitmaps would be equal too, so at least one pixel must be inked.
  EXPECT_FALSE(std::all_of(expected.GetPixels(), expected.GetPixels() + 200 * 40,
                           [](std::uint32_t pixel) { return pixel == 0; }));
}

TEST_F(TextTest, CanvasMeasuresWithItsFonts) {
  CanvasPtr canvas(Canvas::CreateInstance(Size{10, 10}, &HLV_MODULE));
  ASSERT_TRUE(canvas);
  Size extent{};
  ASSERT_EQ(canvas->GetTextExtent(L"Hello, world", 1000, 0, extent), S_OK);
  // The height is one line: 16 x 1.2 = 19.2, truncated to 19.
  EXPECT_EQ(extent, (Size{DirectAdvanceSum(DEJAVU_SANS, 16, L"Hello, world"), 19}));
  EXPECT_EQ(canvas->GetTextExtent(nullptr, 1000, 0, extent), E_INVALIDARG);
  EXPECT_EQ(canvas->Draw(nullptr, Rect{0, 0, 10, 10}, 0, 255), E_INVALIDARG);
  // Null text is tested while the fonts are still set; valid text fails with E_FAIL once both are
  // gone.
  canvas->SetFont(nullptr);
  canvas->SetFallbackFont(nullptr);
  EXPECT_EQ(canvas->GetTextExtent(L"A", 1000, 0, extent), E_FAIL);
  EXPECT_EQ(canvas->Draw(L"A", Rect{0, 0, 10, 10}, 0, 255), E_FAIL);
}

}  // namespace
}  // namespace Helvar::UI::test
