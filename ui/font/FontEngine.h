#pragma once
// The process-wide owner of FreeType: one library, one shared cache manager
// with its character-map and small-bitmap caches, the program's font folder
// and the system stages of the fallback chain, resolved once at start.
// UI thread only; FreeType's caches are not locked.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Glyph.h"
#include "SystemFaces.h"
#include "helvar/ui/Font.h"

namespace Helvar::UI {

// Lines of the last text layout, kept between calls so that their storage is
// reused. Text drawing and measuring are UI-thread only.
struct TextLines {
  std::vector<std::wstring> texts;
  std::vector<int> widths;
  std::wstring buffer;  // the line being built
};

class FontEngine {
 public:
  // Running engine, or null.
  static FontEngine* INSTANCE;

  // Starts the engine with the program's font folder (program folder +
  // "/Fonts"). True when it runs (also when it already ran).
  static bool Initial();
  // The same with an explicit program font folder (absolute, UTF-8).
  static bool Initial(const std::string& appFontFolder);
  // Releases everything FreeType holds. Every file font must be gone first:
  // their managers live on this engine's library.
  static void Teardown();

  // The face requester FreeType's cache managers call: engine fonts pass
  // their number as face id and no request data, file fonts their own
  // UTF-8 name and their FONT_REQUEST.
  static FT_Error RequestFace(FTC_FaceID faceId, FT_Library library, FT_Pointer request,
                              FT_Face* face);

  // Glyph size of a new font: 16 x the display scale factor, truncated.
  static int DefaultPixelSize();

  // Looks `ch` up in `primary`, then in `fallback` (either may be null).
  // `type` is left describing the last font tried: its height places the
  // baseline of the glyph found. False when neither font has a glyph. The
  // glyph's rows stay valid until the next lookup.
  bool FindGlyph(const Font* primary, const Font* fallback, wchar_t ch, FTC_ImageTypeRec& type,
                 Glyph& glyph);

  FT_Library library = nullptr;
  FTC_Manager cacheManager = nullptr;
  FTC_CMapCache cmapCache = nullptr;
  FTC_SBitCache sbitCache = nullptr;
  std::string appFontFolder;  // empty when the program folder is unknown
  std::array<std::optional<FaceLocation>, 3> systemFaces;  // by SYSTEM_STAGES
  int defaultPixelSize = 16;
  TextLines lines;
  std::vector<unsigned char> coverage;  // expanded 1-bit glyph rows

 private:
  FontEngine() = default;
  bool CreateCaches();
  // Release of what FreeType holds, the process-wide pointer cleared.
  static void Destroy();
  static bool Fail();
};

}  // namespace Helvar::UI
