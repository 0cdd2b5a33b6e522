// Line splitting: breaks, wrapping, single-line cutting and characters no
// font has, counted in the Blocks font (A 10, B 12, c 3 px; line height 19).
#include "TextTestSupport.h"
#include "ui/text/TextFlags.h"

namespace Helvar::UI::test {
namespace {

// One row of the table: lines and widths run in parallel, one entry per line. The extent's height
// is 19 times the number of lines, while its width may differ from the largest entry in widths,
// since an overflow can set it to the limit.
struct SplitCase {
  const char* title;
  const wchar_t* text;
  int width;
  int flags;
  std::vector<std::wstring> lines;
  std::vector<int> widths;
  Size extent;
};

class TextSplitTest : public TextTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(TextSplitTest, LinesWidthsAndExtent) {
  const SplitCase& c = GetParam();
  TextLines lines;
  // No fallback is passed, so a character Blocks lacks has no second font to come from and turns
  // into '?', and the line height is that of Blocks.
  TextLayout layout(*FontEngine::INSTANCE, blocks_.get(), nullptr);
  const Size extent = layout.Split(c.text, c.width, c.flags, &lines);
  EXPECT_EQ(lines.texts, c.lines);
  EXPECT_EQ(lines.widths, c.widths);
  EXPECT_EQ(extent, c.extent);
  // Measuring alone gives the same extent.
  Size measured{-1, -1};
  // measured starts at a size no row expects, so a call that returned S_OK without writing it
  // would fail the next check.
  EXPECT_EQ(MeasureText(blocks_.get(), nullptr, c.text, c.width, c.flags, measured), S_OK);
  EXPECT_EQ(measured, c.extent);
}

using namespace TEXT;

// In WrapAtAnyCharacter two A reach 20 and B would reach 32 > 25, so AA closes at 20, the widest
// becomes 25, and B with c makes 12 + 3 = 15. With width -1 the first A already overflows: it is
// kept in a line of width 0 and ends the text. W stays itself in its line, unlike z, because its
// lookup succeeds, but it adds no width.
INSTANTIATE_TEST_SUITE_P(
    Table, TextSplitTest,
    testing::Values(
        SplitCase{"Empty", L"", 100, 0, {L""}, {0}, {0, 19}},
        SplitCase{"CarriageReturnAndLineFeedAreTwoBreaks", L"AB\r\nc", 100, 0, {L"AB", L"", L"c"}, {22, 0, 3},
                  {22, 57}},
        SplitCase{"LoneBreak", L"\n", 100, 0, {L"", L""}, {0, 0}, {0, 38}},
        SplitCase{"SingleLineSkipsBreaks", L"AB\r\nc", 100, SINGLE_LINE, {L"ABc"}, {25}, {25, 19}},
        SplitCase{"NoWrapMeasuresFullWidth", L"AB", 5, 0, {L"AB"}, {22}, {22, 19}},
        SplitCase{"WrapKeepsWideGlyphsAlone", L"AAA", 5, WRAP, {L"A", L"A", L"A"}, {10, 10, 10}, {10, 57}},
        SplitCase{"WrapResetsWidestToTheLimit", L"Bc", 5, WRAP, {L"B", L"c"}, {12, 3}, {5, 38}},
        SplitCase{"WrapAtAnyCharacter", L"AABc", 25, WRAP, {L"AA", L"Bc"}, {20, 15}, {25, 38}},
        SplitCase{"WrapThenBreak", L"AAB\nc", 25, WRAP, {L"AA", L"B", L"c"}, {20, 12, 3}, {25, 57}},
        SplitCase{"SingleLineEndsAtTheOverflow", L"AB\nc", 15, SINGLE_LINE, {L"AB"}, {10}, {15, 19}},
        SplitCase{"SingleLineBeatsWrap", L"AB\nc", 15, SINGLE_LINE | WRAP, {L"AB"}, {10}, {15, 19}},
        SplitCase{"NegativeWidthOverflowsAtOnce", L"AB", -1, SINGLE_LINE, {L"A"}, {0}, {-1, 19}},
        SplitCase{"MissingCharacterIsAQuestionMarkOfNoWidth", L"AzB", 100, 0, {L"A?B"}, {22}, {22, 19}},
        SplitCase{"LoneSurrogateIsMissing", L"A\xD800", 100, 0, {L"A?"}, {10}, {10, 19}},
        SplitCase{"UncacheableGlyphIsNeitherDrawnNorMeasured", L"AWB", 100, 0, {L"AWB"}, {22}, {22, 19}},
        SplitCase{"AlignmentBitsDoNotChangeTheLayout", L"AB", 100, CENTER | RIGHT | MIDDLE | BOTTOM, {L"AB"},
                  {22}, {22, 19}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.title); });

TEST_F(TextTest, ExtentEqualsFreeTypeWithoutTheCache) {
  const std::wstring text = L"Hello, world";
  Size extent{};
  ASSERT_EQ(MeasureText(primary_.get(), fallback_.get(), text.c_str(), 1000, 0, extent), S_OK);
  EXPECT_EQ(extent.width, DirectAdvanceSum(DEJAVU_SANS, 16, text));
  EXPECT_EQ(extent.height, 19);
}

// A 19 px primary font with a 16 px fallback: the fallback's height governs
// the line (16 x 1.2 = 19.2), and the Chinese character comes from it.
TEST_F(TextTest, FallbackFontSuppliesMissingGlyphsAndTheLineHeight) {
  // The two sizes give different line heights, 22 and 19, so taking the height from the wrong font
  // would show.
  primary_->SetSize(Size{19, 19});
  fallback_->SetSize(Size{16, 16});
  Size extent{};
  ASSERT_EQ(MeasureText(primary_.get(), fallback_.get(), L"A\u4E2D", 1000, 0, extent), S_OK);
  EXPECT_EQ(extent.width,
            RenderDirect(DEJAVU_SANS, 0, 19, 19, 'A').xAdvance + RenderDirect(WQY_MICROHEI, 0, 16, 16, 0x4E2D).xAdvance);
  EXPECT_EQ(extent.height, 19);
  // Without a fallback the primary font's own height counts.
  ASSERT_EQ(MeasureText(primary_.get(), nullptr, L"A", 1000, 0, extent), S_OK);
  // 19 x 1.2 = 22.8, truncated to 22.
  EXPECT_EQ(extent.height, 22);
}

TEST_F(TextTest, MeasureFailures) {
  // The starting value lets the check below show that neither failure writes to the size.
  Size extent{7, 7};
  EXPECT_EQ(MeasureText(blocks_.get(), nullptr, nullptr, 100, 0, extent), E_INVALIDARG);
  EXPECT_EQ(MeasureText(nullptr, nullptr, L"A", 100, 0, extent), E_FAIL);
  EXPECT_EQ(extent, (Size{7, 7}));
  // The fallback font alone is enough.
  EXPECT_EQ(MeasureText(nullptr, blocks_.get(), L"A", 100, 0, extent), S_OK);
  EXPECT_EQ(extent, (Size{10, 19}));
}

}  // namespace
}  // namespace Helvar::UI::test
