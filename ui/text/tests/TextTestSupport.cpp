/*
 * Runs a font engine around each text test. SetUp() fills a program folder, starts the engine on
 * its path and creates the three fonts; TearDown() drops them before it stops the engine.
 */
#include "TextTestSupport.h"

namespace Helvar::UI::test {

const BlockGlyph* FindBlock(wchar_t ch) {
  static const BlockGlyph glyphs[] = {
      {L' ', 4, 0, 1, 1, 1},   {L'?', 7, 0, 10, 6, 10}, {L'A', 10, 1, 10, 8, 10},
      {L'B', 12, 0, 10, 12, 10}, {L'c', 3, 0, 6, 2, 6},  {L'g', 6, 1, 2, 4, 5},
  };
  for (const BlockGlyph& glyph : glyphs)
    if (glyph.ch == ch) return &glyph;
  // A character outside the table, such as 'W', gives null, so callers test the result.
  return nullptr;
}

void TextTest::SetUp() {
  UseFontSet("fonts-full.conf");
  program_.Add("ZAQUI.ttf", DEJAVU_SANS);
  LogCapture quiet;
  ASSERT_TRUE(FontEngine::Initial(program_.Path()));
  blocks_.reset(Font::CreateInstance(Wide(Fixture("blocks.bdf")).c_str(), 0, &HLV_MODULE));
  primary_.reset(Font::CreateInstance(nullptr, 1, &HLV_MODULE));
  fallback_.reset(Font::CreateInstance(nullptr, 100, &HLV_MODULE));
  ASSERT_TRUE(blocks_ && primary_ && fallback_);
}

void TextTest::TearDown() {
  blocks_.reset();
  primary_.reset();
  fallback_.reset();
  FontEngine::Teardown();
}

}  // namespace Helvar::UI::test
