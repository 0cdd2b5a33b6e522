// Glyph lookup through the caches and the reading of their records: the
// fallback font, characters beyond the first plane, bitmap fonts with 1-bit
// rows and short pitches, and records that must not be drawn or measured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "../FreeTypeLibrary.h"
#include "FontTestSupport.h"
#include "helvar/Identifiers.h"

namespace Helvar::UI::test {
namespace {

std::vector<unsigned char> Coverage(const Glyph& glyph) {
  std::vector<unsigned char> out;
  if (!glyph.rows) return out;
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x) out.push_back(glyph.rows[y * glyph.pitch + x]);
  return out;
}

class GlyphLookupTest : public testing::Test {
 protected:
  void SetUp() override {
    UseFontSet("fonts-full.conf");
    program_.Add("ZAQUI.ttf", DEJAVU_SANS);
    LogCapture quiet;
    ASSERT_TRUE(FontEngine::Initial(program_.Path()));
    primary_.reset(Font::CreateInstance(nullptr, 1, &HLV_MODULE));
    fallback_.reset(Font::CreateInstance(nullptr, 100, &HLV_MODULE));
    ASSERT_TRUE(primary_ && fallback_);
  }
  void TearDown() override {
    primary_.reset();
    fallback_.reset();
    FontEngine::Teardown();
  }
  bool Find(wchar_t ch, FTC_ImageTypeRec& type, Glyph& glyph) {
    return FontEngine::INSTANCE->FindGlyph(primary_.get(), fallback_.get(), ch, type, glyph);
  }

  TempFolder program_;
  FontPtr primary_;
  FontPtr fallback_;
};

TEST_F(GlyphLookupTest, AdvancesEqualFreeTypeWithoutTheCache) {
  const std::wstring text = L"Hello, world";
  int sum = 0;
  FTC_ImageTypeRec type{};
  Glyph glyph;
  for (wchar_t ch : text) {
    ASSERT_TRUE(Find(ch, type, glyph)) << static_cast<int>(ch);
    sum += glyph.xAdvance;
  }
  EXPECT_EQ(sum, DirectAdvanceSum(DEJAVU_SANS, 16, text));
}

TEST_F(GlyphLookupTest, CoverageEqualsFreeTypeWithoutTheCache) {
  FTC_ImageTypeRec type{};
  Glyph glyph;
  ASSERT_TRUE(Find(L'g', type, glyph));
  const DirectGlyph direct = RenderDirect(DEJAVU_SANS, 0, 16, 16, 'g');
  EXPECT_EQ((std::vector<int>{glyph.width, glyph.height, glyph.left, glyph.top}),
            (std::vector<int>{direct.width, direct.height, direct.left, direct.top}));
  EXPECT_EQ(Coverage(glyph), direct.coverage);
}

// Each character: found or not, in which font (by face id) and the height of
// the image type the lookup ends with.
struct LookupCase {
  const char* title;
  wchar_t ch;
  bool found;
  std::intptr_t faceId;  // of the last font tried
  FT_UInt height;
};

class GlyphFallbackTest : public GlyphLookupTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(GlyphFallbackTest, PrimaryThenFallback) {
  primary_->SetSize(Size{19, 19});
  fallback_->SetSize(Size{16, 16});
  FTC_ImageTypeRec type{};
  Glyph glyph;
  EXPECT_EQ(Find(GetParam().ch, type, glyph), GetParam().found);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(type.face_id), GetParam().faceId);
  EXPECT_EQ(type.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, GlyphFallbackTest,
    testing::Values(LookupCase{"LatinInPrimary", L'A', true, 1, 19},
                    LookupCase{"ChineseInFallback", L'\u4E2D', true, 100, 16},
                    LookupCase{"BeyondTheFirstPlane", static_cast<wchar_t>(0x1D538), true, 1, 19},
                    LookupCase{"LoneSurrogate", static_cast<wchar_t>(0xD800), false, 100, 16},
                    LookupCase{"PastTheLastPlane", static_cast<wchar_t>(0x110000), false, 100, 16},
                    LookupCase{"NulOnlySetsTheType", L'\0', false, 100, 16},
                    LookupCase{"InNeitherFont", static_cast<wchar_t>(0x10FFFD), false, 100, 16}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.title); });

// The engine starts on a heap whose free blocks hold old data, as in a
// program that has run for a while: FreeType's cache must still keep what it
// loaded. A warm lookup loads nothing, so the face's glyph slot keeps the
// glyph loaded last.
class DirtyHeapGlyphTest : public GlyphLookupTest {
 protected:
  void SetUp() override {
    // Each freed block sits between two live ones, so that it is neither
    // merged nor handed back to the system: it stays dirty for the next
    // allocation of its size. 0x55 bytes read as large counts that do not
    // wrap around when something is added to them.
    std::vector<void*> dirty;
    for (std::size_t size = 16; size <= 1024; size += 16)
      for (int i = 0; i < 32; ++i) {
        void* block = std::malloc(size);
        std::memset(block, 0x55, size);
        dirty.push_back(block);
        guards_.push_back(std::malloc(16));
      }
    for (void* block : dirty) std::free(block);
    GlyphLookupTest::SetUp();
  }
  void TearDown() override {
    GlyphLookupTest::TearDown();
    for (void* guard : guards_) std::free(guard);
  }

  std::vector<void*> guards_;
};

TEST_F(DirtyHeapGlyphTest, WarmLookupsLoadNothing) {
  FTC_ImageTypeRec type{};
  Glyph glyph;
  ASSERT_TRUE(Find(L'a', type, glyph));
  ASSERT_TRUE(Find(L'\u0416', type, glyph));  // another cache node
  ASSERT_TRUE(Find(L'a', type, glyph));
  FT_Face face = nullptr;
  ASSERT_EQ(FTC_Manager_LookupFace(FontEngine::INSTANCE->cacheManager, primary_->GetFaceId(), &face), 0);
  EXPECT_EQ(face->glyph->glyph_index, FT_Get_Char_Index(face, 0x416));
}

TEST_F(GlyphLookupTest, SpaceHasNoPixelsButItsAdvance) {
  FTC_ImageTypeRec type{};
  Glyph glyph;
  ASSERT_TRUE(Find(L' ', type, glyph));
  EXPECT_EQ(glyph.rows, nullptr);
  EXPECT_EQ(glyph.xAdvance, RenderDirect(DEJAVU_SANS, 0, 16, 16, ' ').xAdvance);
  EXPECT_GT(glyph.xAdvance, 0);
}

// The X misc font 6x13 keeps 1-bit rows of one byte under a 4-byte pitch.
TEST_F(GlyphLookupTest, BitmapFontRowsAreExpanded) {
  FontPtr misc(Font::CreateInstance(Wide(MISC_6X13).c_str(), 0, nullptr));
  ASSERT_TRUE(misc);
  misc->SetSize(Size{6, 13});
  FTC_ImageTypeRec type{};
  Glyph glyph;
  ASSERT_TRUE(FontEngine::INSTANCE->FindGlyph(misc.get(), nullptr, L'A', type, glyph));
  ASSERT_EQ(glyph.width, 6);
  ASSERT_EQ(glyph.height, 13);
  EXPECT_EQ(glyph.xAdvance, 6);
  EXPECT_EQ(glyph.top, 11);
  const char* const expected[13] = {"......", "......", "..#...", ".#.#..", "#...#.", "#...#.", "#...#.",
                                    "#####.", "#...#.", "#...#.", "#...#.", "......", "......"};
  std::vector<unsigned char> art;
  for (const char* row : expected)
    for (const char* p = row; *p; ++p) art.push_back(*p == '#' ? 255 : 0);
  EXPECT_EQ(Coverage(glyph), art);
}

// Asked for a size it does not have, the bitmap font yields the cache's
// marker record, whose advances are garbage: neither drawn nor measured.
TEST_F(GlyphLookupTest, MarkerRecordIsNeitherDrawnNorMeasured) {
  FontPtr misc(Font::CreateInstance(Wide(MISC_6X13).c_str(), 0, nullptr));
  ASSERT_TRUE(misc);
  misc->SetSize(Size{16, 16});
  FTC_ImageTypeRec type{};
  for (wchar_t ch : {L'A', L' '}) {
    Glyph glyph;
    glyph.xAdvance = glyph.yAdvance = 99;
    ASSERT_TRUE(FontEngine::INSTANCE->FindGlyph(misc.get(), nullptr, ch, type, glyph));
    EXPECT_EQ(glyph.rows, nullptr);
    EXPECT_EQ(glyph.xAdvance, 0);
    EXPECT_EQ(glyph.yAdvance, 0);
  }
}

// The embedded 1-bit strikes of WenQuanYi Zen Hei Sharp, the third face of
// its collection, read through a cache of the test's own.
class SharpStrikeTest : public testing::TestWithParam<int> {
 protected:
  static FT_Error Open(FTC_FaceID, FT_Library library, FT_Pointer, FT_Face* face) {
    return FT_New_Face(library, WQY_ZENHEI, 2, face);
  }
};

TEST_P(SharpStrikeTest, RowsMatchFreeTypeWithoutTheCache) {
  const int size = GetParam();
  FT_Library library = NewFreeTypeLibrary();
  ASSERT_TRUE(library);
  FTC_Manager manager = nullptr;
  FTC_CMapCache cmap = nullptr;
  FTC_SBitCache sbits = nullptr;
  ASSERT_EQ(FTC_Manager_New(library, 0, 0, 0, &Open, nullptr, &manager), 0);
  ASSERT_EQ(FTC_CMapCache_New(manager, &cmap), 0);
  ASSERT_EQ(FTC_SBitCache_New(manager, &sbits), 0);
  FTC_FaceID id = reinterpret_cast<FTC_FaceID>(1);
  for (unsigned long ch : {0x4E2DUL, 0x6587UL, static_cast<unsigned long>('g')}) {
    FTC_ImageTypeRec type{id, static_cast<FT_UInt>(size), static_cast<FT_UInt>(size), FT_LOAD_RENDER};
    FTC_SBit sbit = nullptr;
    ASSERT_EQ(FTC_SBitCache_Lookup(sbits, &type, FTC_CMapCache_Lookup(cmap, id, -1, ch), &sbit, nullptr), 0);
    ASSERT_EQ(sbit->format, FT_PIXEL_MODE_MONO);
    std::vector<std::uint8_t> scratch;
    const Glyph glyph = ReadGlyph(*sbit, scratch);
    const DirectGlyph direct = RenderDirect(WQY_ZENHEI, 2, size, size, ch);
    EXPECT_EQ(glyph.width, direct.width);
    EXPECT_EQ(glyph.height, direct.height);
    EXPECT_EQ(Coverage(glyph), direct.coverage) << "U+" << std::hex << ch;
  }
  FTC_Manager_Done(manager);
  DoneFreeTypeLibrary(library);
}

INSTANTIATE_TEST_SUITE_P(Strikes, SharpStrikeTest, testing::Values(12, 16));

// Records built by hand with buffers of exactly their size, so that a read
// past a row or past the last row trips the address sanitizer.
struct RecordCase {
  const char* title;
  FT_Byte format;
  FT_Short pitch;
  std::vector<std::uint8_t> buffer;  // height x |pitch| bytes
  std::vector<std::uint8_t> expected;  // 3 x 2 coverage, top row first; empty: nothing to draw
};

class GlyphRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(GlyphRecordTest, ReadsRowsByPitch) {
  RecordCase c = GetParam();
  FTC_SBitRec sbit{};
  sbit.width = 3;
  sbit.height = 2;
  sbit.left = 1;
  sbit.top = 2;
  sbit.format = c.format;
  sbit.pitch = c.pitch;
  sbit.xadvance = 4;
  sbit.buffer = c.buffer.data();
  std::vector<std::uint8_t> scratch;
  const Glyph glyph = ReadGlyph(sbit, scratch);
  EXPECT_EQ(Coverage(glyph), c.expected);
  EXPECT_EQ(glyph.xAdvance, 4);
  EXPECT_EQ(glyph.left, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Records, GlyphRecordTest,
    testing::Values(
        RecordCase{"GrayTopDown", FT_PIXEL_MODE_GRAY, 3, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        RecordCase{"GrayPaddedRows", FT_PIXEL_MODE_GRAY, 4, {1, 2, 3, 0, 4, 5, 6, 0}, {1, 2, 3, 4, 5, 6}},
        RecordCase{"GrayBottomUp", FT_PIXEL_MODE_GRAY, -3, {4, 5, 6, 1, 2, 3}, {1, 2, 3, 4, 5, 6}},
        RecordCase{"MonoMostSignificantFirst", FT_PIXEL_MODE_MONO, 1, {0xA0, 0x40}, {255, 0, 255, 0, 255, 0}},
        RecordCase{"MonoBottomUp", FT_PIXEL_MODE_MONO, -1, {0x40, 0xE0}, {255, 255, 255, 0, 255, 0}},
        RecordCase{"GrayPitchShorterThanWidth", FT_PIXEL_MODE_GRAY, 2, {1, 2, 3, 4}, {}},
        RecordCase{"ColourGlyphKeepsOnlyItsAdvance", FT_PIXEL_MODE_BGRA, 12, std::vector<std::uint8_t>(24, 9), {}},
        RecordCase{"LcdGlyphKeepsOnlyItsAdvance", FT_PIXEL_MODE_LCD, 9, std::vector<std::uint8_t>(18, 9), {}}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace Helvar::UI::test
