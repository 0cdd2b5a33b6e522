#pragma once
// A running font engine for the text tests: DejaVu Sans as the program's own
// font, the fixture font set behind it, and the Blocks font of solid boxes
// whose advances the layout tables count in.
#include <gtest/gtest.h>

#include "ui/font/tests/FontTestSupport.h"
#include "ui/text/TextDraw.h"
#include "ui/text/TextLayout.h"

namespace Helvar::UI::test {

// Blocks (16 px): advance and box (left, top, width, height) per character.
struct BlockGlyph {
  wchar_t ch;
  int advance;
  int left, top, width, height;
};
// ' ', '?', 'A', 'B', 'c', 'g'; 'W' is too wide for the cache (advance 130).
const BlockGlyph* FindBlock(wchar_t ch);

class TextTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TempFolder program_;
  FontPtr blocks_;    // the Blocks file font at 16 px
  FontPtr primary_;   // engine font 1: DejaVu Sans
  FontPtr fallback_;  // engine font 100: WenQuanYi Micro Hei
};

}  // namespace Helvar::UI::test
