/*
 * Gives the font tests a controlled setting: chosen fontconfig sets, throwaway folders with copies
 * of real fonts, captured standard output, and glyphs rendered by plain FreeType for comparison.
 * The font set and program fonts have to be in place before the engine starts, because the start
 * looks for its fonts there. The current configuration, the stdout capture, the log level and
 * FontEngine::INSTANCE belong to the whole process, so one test's changes reach the next unless
 * undone.
 */
#include "FontTestSupport.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "helvar/Log.h"

namespace Helvar::UI::test {

const char* const DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const DEJAVU_SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const char* const WQY_MICROHEI = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* const WQY_ZENHEI = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
const char* const LIBERATION_SANS = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* const MISC_6X13 = "/usr/share/fonts/X11/misc/6x13.pcf.gz";

std::string Fixture(const char* name) { return std::string(HLV_FONT_FIXTURES) + "/" + name; }

// Returns void because gtest's ASSERT macros require it; a failed one leaves this function, not
// the test that called it.
void UseFontSet(const char* name) {
  // Built once per set (scanning the font folders is the slow part) and
  // kept to the end of the process, past static destructors.
  static auto* const built = new std::map<std::string, FcConfig*>;
  FcConfig*& config = (*built)[name];
  if (!config) {
    const std::string file = Fixture(name);
    config = FcConfigCreate();
    ASSERT_TRUE(config);
    ASSERT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue)) << file;
    ASSERT_TRUE(FcConfigBuildFonts(config));
  }
  ASSERT_TRUE(FcConfigSetCurrent(config));
}

TempFolder::TempFolder() {
  // A writable array, since mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/hlv-font-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made) path_ = made;
}

TempFolder::~TempFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Add(const std::string& relative, const char* source) const {
  // `relative` must not start with a slash, or the path operator would drop the temporary folder.
  const std::filesystem::path target = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
  return target.string();
}

LogCapture::LogCapture() {
  Log::INSTANCE.SetLogLevel(LOG::VERBOSE);
  testing::internal::CaptureStdout();
}

LogCapture::~LogCapture() {
  // Without a call to Lines() the capture is still open; it is ended here and its text dropped.
  if (open_) testing::internal::GetCapturedStdout();
}

std::vector<std::string> LogCapture::Lines() {
  std::vector<std::string> lines;
  // The capture can be read once; later calls return no lines.
  if (!open_) return lines;
  open_ = false;
  std::istringstream text(testing::internal::GetCapturedStdout());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

EngineRun::EngineRun(const std::string& appFontFolder) { FontEngine::Initial(appFontFolder); }

EngineRun::~EngineRun() { FontEngine::Teardown(); }

// On any failure the glyph comes back with zero measures and no coverage.
DirectGlyph RenderDirect(const char* path, int index, int width, int height, unsigned long ch) {
  DirectGlyph glyph;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return glyph;
  if (FT_New_Face(library, path, index, &face) == 0 && FT_Set_Pixel_Sizes(face, width, height) == 0 &&
      FT_Load_Char(face, ch, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Advances are in 1/64 pixel; adding 32 rounds to the nearest pixel, so 618 (9.66) gives 650
    // >> 6 = 10.
    glyph.xAdvance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    for (int y = 0; y < glyph.height; ++y) {
      // With a negative pitch the bottom row comes first in memory: of 3 rows, the top one is read
      // from row 2.
      const int memoryRow = bitmap.pitch >= 0 ? y : glyph.height - 1 - y;
      const unsigned char* row = bitmap.buffer + memoryRow * std::abs(bitmap.pitch);
      for (int x = 0; x < glyph.width; ++x) {
        const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        // The leftmost pixel is the highest bit: x = 9 reads byte 1 shifted by 6, and a set bit
        // becomes 255.
        glyph.coverage.push_back(mono ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255 : row[x]);
      }
    }
  }
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return glyph;
}

int DirectAdvanceSum(const char* path, int size, const std::wstring& text) {
  int sum = 0;
  // Opens the font anew for every character, so no state carries over between glyphs.
  for (wchar_t ch : text) sum += RenderDirect(path, 0, size, size, static_cast<unsigned long>(ch)).xAdvance;
  return sum;
}

}  // namespace Helvar::UI::test
