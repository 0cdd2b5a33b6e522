// The fonts the build links into the program folder: the engine opens both
// without a warning, and with no system font at all to stand in, Chinese
// and Japanese names draw through a canvas from the folder's fallback font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "helvar/ui/Canvas.h"
#include "ui/font/tests/FontTestSupport.h"

namespace Helvar::UI::test {
namespace {

TEST(ProgramFontsTest, BothOpenAndTheFallbackDrawsChineseAndJapanese) {
  const char* program = std::getenv("HLV_PROGRAM_DIR");
  ASSERT_TRUE(program);
  UseFontSet("fonts-empty.conf");
  LogCapture log;
  const bool running = FontEngine::Initial(std::string(program) + "/Fonts");
  const std::vector<std::string> lines = log.Lines();
  ASSERT_TRUE(running);
  for (const std::string& line : lines) EXPECT_EQ(line.find("Cannot load font"), std::string::npos) << line;

  Canvas* canvas = Canvas::CreateInstance(Size{48, 48}, &HLV_MODULE);
  ASSERT_TRUE(canvas);
  canvas->SetForegroundColor(Color(0xFF000000u));
  // "Chinese" in simplified Chinese, "Japanese" in kanji and a kana name.
  const std::wstring label = L"\u4E2D\u6587\u65E5\u672C\u8A9E\u3072\u3089\u304C\u306A\u30AB\u30BF\u30AB\u30CA";
  for (wchar_t ch : label) {
    const wchar_t text[] = {ch, L'\0'};
    Size extent{0, 0};
    ASSERT_EQ(canvas->GetTextExtent(text, 1000, 0, extent), S_OK);
    EXPECT_GT(extent.width, 0) << "U+" << std::hex << static_cast<int>(ch) << " has no glyph";
    canvas->SetBackgroundColor(0);
    canvas->Fill(Rect{0, 0, 48, 48}, 255);
    ASSERT_EQ(canvas->Draw(text, Rect{0, 0, 48, 48}, 0, 255), S_OK);
    const Bitmap& drawn = canvas->GetBitmap();
    EXPECT_TRUE(std::any_of(drawn.GetPixels(), drawn.GetPixels() + 48 * 48, [](std::uint32_t pixel) { return pixel != 0; }))
        << "U+" << std::hex << static_cast<int>(ch) << " draws nothing";
  }
  canvas->Release();
  FontEngine::Teardown();
}

}  // namespace
}  // namespace Helvar::UI::test
