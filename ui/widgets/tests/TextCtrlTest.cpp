// The text control over the Blocks test font (every glyph a solid box):
// what its cache holds, when it is rendered again, and its fades.
#include <functional>

#include "WidgetTestSupport.h"
#include "helvar/ui/TextCtrl.h"
#include "ui/font/tests/FontTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

constexpr std::uint32_t BLUE = 0xFF0000FFu;
constexpr std::uint32_t GREEN = 0xFF00FF00u;

// Text pixels are blended (the canvas's arithmetic darkens a little), so
// they are told by their colour: 'b' blue, 'g' green, '0' clear, '?' mixed.
char Kind(std::uint32_t pixel) {
  if (pixel == 0) return '0';
  const Color color(pixel);
  if (color.red == 0 && color.green == 0 && color.blue > 0xF0) return 'b';
  if (color.red == 0 && color.blue == 0 && color.green > 0xF0) return 'g';
  return '?';
}

class TextCtrlTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    test::UseFontSet("fonts-full.conf");
    program_.Add("ZAQUI.ttf", test::DEJAVU_SANS);
    ASSERT_TRUE(FontEngine::Initial(program_.Path()));
    blocks_.reset(Font::CreateInstance(test::Wide(test::Fixture("blocks.bdf")).c_str(), 0, &HLV_MODULE));
    ASSERT_TRUE(blocks_);
    canvas->SetFont(blocks_.get());
    canvas->SetFallbackFont(nullptr);
    control = TextCtrl::CreateInstance(root, Rect{10, 10, 60, 30}, L"AB", 5, false, 3, &HLV_MODULE);
    ASSERT_TRUE(control);
    control->SetTextColor(BLUE);
  }
  void TearDown() override {
    if (control) control->Destroy();
    canvas->SetFont(nullptr);
    blocks_.reset();
    FontEngine::Teardown();
    WidgetFixture::TearDown();
  }

  // Every pixel of the current cache, classified.
  struct Census {
    int blue = 0, green = 0, clear = 0, other = 0;
  };
  Census Count() const {
    Census census;
    const Bitmap& cache = control->GetTextCache();
    for (int i = 0; i < cache.GetWidth() * cache.GetHeight(); ++i) {
      const char kind = Kind(cache.GetPixels()[i]);
      (kind == 'b' ? census.blue : kind == 'g' ? census.green : kind == '0' ? census.clear : census.other)++;
    }
    return census;
  }

  test::TempFolder program_;
  test::FontPtr blocks_;
  TextCtrl* control = nullptr;
};

TEST_F(TextCtrlTest, CacheIsTheTextExtentPlusThreeAlignedInTheView) {
  Paint();
  const Bitmap& cache = control->GetTextCache();
  Size extent{};
  ASSERT_EQ(canvas->GetTextExtent(L"AB", 60, 5 | 32, extent), S_OK);
  EXPECT_EQ(cache.GetSize(), (Size{extent.width + 3, extent.height + 3}));
  const Census census = Count();
  EXPECT_GT(census.blue, 0);
  EXPECT_EQ(census.green + census.other, 0);
  // Centred both ways: the cache's first blue pixel lies in the painted
  // canvas at its place in the view plus the view's position.
  int firstX = -1, firstY = -1;
  for (int y = 0; y < cache.GetHeight() && firstY < 0; ++y)
    for (int x = 0; x < cache.GetWidth(); ++x)
      if (Kind(PixelOf(cache, x, y)) == 'b') {
        firstX = x;
        firstY = y;
        break;
      }
  const Point offset{(60 - cache.GetWidth()) >> 1, (30 - cache.GetHeight()) >> 1};
  EXPECT_EQ(Kind(PixelOf(Paint(), 10 + offset.x + firstX, 10 + offset.y + firstY)), 'b');
}

TEST_F(TextCtrlTest, TextTallerThanTheViewIsCutToItsHeightPlusThree) {
  TextCtrl* low = TextCtrl::CreateInstance(root, Rect{0, 60, 60, 8}, L"AB", 8, false, -1, &HLV_MODULE);
  ASSERT_TRUE(low);
  low->SetTextColor(BLUE);
  Paint();
  EXPECT_EQ(low->GetTextCache().GetHeight(), 8 + 3);
  low->Destroy();
}

// The three extra pixels are room for the outline, not for the text: a
// wrapped text is drawn with the line breaks it was measured with, so no
// glyph runs past the view. Seven A's (advance 10, ink 8) in 28 pixels are
// four lines of at most two; broken at 31 they would be three lines, the
// third A of each reaching past the view.
TEST_F(TextCtrlTest, WrappedTextKeepsItsMeasuredLinesInsideTheView) {
  control->Hide(false);
  TextCtrl* narrow = TextCtrl::CreateInstance(root, Rect{0, 0, 28, 100}, L"AAAAAAA", 0, true, -1, &HLV_MODULE);
  ASSERT_TRUE(narrow);
  narrow->SetTextColor(BLUE);
  const Bitmap& painted = Paint();
  int inView = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 28; ++x) inView += Kind(PixelOf(painted, x, y)) == 'b';
  EXPECT_EQ(inView, 7 * 8 * 10) << "every glyph whole inside the view";
  narrow->Destroy();
}

TEST_F(TextCtrlTest, OutlineSurroundsTheTextByOnePixel) {
  control->SetText(L"A", false);
  control->SetTextEffect(TEXTFX::OUTLINE, GREEN);
  Paint();
  const Bitmap& cache = control->GetTextCache();
  int left = cache.GetWidth(), top = cache.GetHeight(), right = -1, bottom = -1;
  for (int y = 0; y < cache.GetHeight(); ++y)
    for (int x = 0; x < cache.GetWidth(); ++x)
      if (Kind(PixelOf(cache, x, y)) == 'b') {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left);
  for (int y = 0; y < cache.GetHeight(); ++y) {
    for (int x = 0; x < cache.GetWidth(); ++x) {
      const bool inside = x >= left && x <= right && y >= top && y <= bottom;
      const bool ring = !inside && x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1;
      EXPECT_EQ(Kind(PixelOf(cache, x, y)), inside ? 'b' : ring ? 'g' : '0') << "at " << x << ", " << y;
    }
  }
}

TEST_F(TextCtrlTest, EffectColourWithoutAlphaDrawsNoOutline) {
  control->SetTextEffect(TEXTFX::OUTLINE, Color(0x0000FF00u));
  Paint();
  const Census census = Count();
  EXPECT_GT(census.blue, 0);
  EXPECT_EQ(census.green + census.other, 0);
}

struct Change {
  const char* name;
  std::function<void(TextCtrl&)> apply;
  bool renders;
};

class TextCacheTest : public TextCtrlTest, public ::testing::WithParamInterface<Change> {};

TEST_P(TextCacheTest, RenderedAgainOnlyAfterWhatItShows) {
  Paint();
  const Bitmap before = control->GetTextCache();
  Paint();
  EXPECT_TRUE(control->GetTextCache().SharesWith(before));
  GetParam().apply(*control);
  Paint();
  EXPECT_EQ(!control->GetTextCache().SharesWith(before), GetParam().renders);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TextCacheTest,
    ::testing::Values(Change{"repaint", [](TextCtrl& c) { c.GetView()->Invalidate(); }, false},
                      Change{"alpha", [](TextCtrl& c) { c.GetView()->SetAlpha(100); }, false},
                      Change{"move", [](TextCtrl& c) { c.GetView()->SetPosition(Point{0, 0}); }, false},
                      Change{"text", [](TextCtrl& c) { c.SetText(L"BA", false); }, true},
                      Change{"text_colour", [](TextCtrl& c) { c.SetTextColor(GREEN); }, true},
                      Change{"background_colour", [](TextCtrl& c) { c.SetBackgroundColor(GREEN); }, true},
                      Change{"effect", [](TextCtrl& c) { c.SetTextEffect(TEXTFX::OUTLINE, GREEN); }, true},
                      Change{"size", [](TextCtrl& c) { c.GetView()->SetSize(Size{70, 30}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextCtrlTest, NewTextCrossFadesFromTheLastRendering) {
  Paint();
  const Bitmap first = control->GetTextCache();
  control->SetText(L"B", true);
  Paint();
  const Bitmap second = control->GetTextCache();
  // At 0 ms the old rendering has all the weight, the new one none.
  Canvas* expected = Canvas::CreateInstance(Size{100, 100}, &HLV_MODULE);
  for (const auto& layer : {std::make_pair(first, 255), std::make_pair(second, 0)}) {
    const Bitmap& cache = layer.first;
    const Point at{10 + ((60 - cache.GetWidth()) >> 1), 10 + ((30 - cache.GetHeight()) >> 1)};
    expected->Draw(cache, at, Rect{0, 0, cache.GetWidth(), cache.GetHeight()}, static_cast<std::uint8_t>(layer.second));
  }
  const Bitmap& painted = Paint();
  EXPECT_TRUE(std::equal(painted.GetPixels(), painted.GetPixels() + 100 * 100, expected->GetBitmap().GetPixels()));
  expected->Release();

  // A second text during the fade ends it: the text that was fading in
  // fades out.
  At(100);
  control->SetText(L"A", true);
  Paint();
  At(100 + 250);
  Paint();
  EXPECT_FALSE(control->GetTextCache().SharesWith(second));
  EXPECT_EQ(control->GetText(), L"A");
}

TEST_F(TextCtrlTest, HiddenControlTakesANewTextWithoutFade) {
  Paint();
  control->Hide(false);
  control->SetText(L"B", true);
  control->Show(false);
  const Bitmap& painted = Paint();
  const Bitmap& cache = control->GetTextCache();
  const Point at{10 + ((60 - cache.GetWidth()) >> 1), 10 + ((30 - cache.GetHeight()) >> 1)};
  for (int y = 0; y < cache.GetHeight(); ++y)
    for (int x = 0; x < cache.GetWidth(); ++x)
      ASSERT_EQ(PixelOf(painted, at.x + x, at.y + y), PixelOf(cache, x, y)) << x << ", " << y;
}

TEST_F(TextCtrlTest, EmptyTextShowsAndHidesAtOnce) {
  control->SetText(L"", false);
  control->Hide(true);
  EXPECT_FALSE(control->GetView()->IsShown());
  control->SetText(L"A", false);
  control->Show(true);
  EXPECT_EQ(control->GetView()->GetAlpha(), 0);  // with text it fades in
  At(250);
  EXPECT_EQ(control->GetView()->GetAlpha(), 255);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
