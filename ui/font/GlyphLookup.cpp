#include "FontEngine.h"

namespace Helvar::UI {

namespace {

// Text is UTF-32: a surrogate on its own or a value past the last plane
// names no character, and neither does the terminating NUL (some fonts map
// it to an empty glyph; the line height's lookup of NUL must fall through to
// the fallback font whatever the primary font's map says).
bool IsCharacter(FT_UInt32 code) {
  return (code != 0 && code < 0xD800) || (code > 0xDFFF && code <= 0x10FFFF);
}

const FTC_SBitRec* Lookup(const Font& font, FT_UInt32 code, FTC_ImageTypeRec& type) {
  Size size;
  font.GetSize(size);
  type.face_id = font.GetFaceId();
  type.width = static_cast<FT_UInt>(size.width);
  type.height = static_cast<FT_UInt>(size.height);
  type.flags = FT_LOAD_RENDER;
  // A bare font has neither face nor caches; FreeType takes no null face id.
  if (!type.face_id || !font.GetCMapCache() || !font.GetSBitCache()) return nullptr;
  if (size.width < 0 || size.height <= 0 || !IsCharacter(code)) return nullptr;
  const FT_UInt index = FTC_CMapCache_Lookup(font.GetCMapCache(), type.face_id, -1, code);
  if (index == 0) return nullptr;
  FTC_SBit sbit = nullptr;
  if (FTC_SBitCache_Lookup(font.GetSBitCache(), &type, index, &sbit, nullptr) != 0) return nullptr;
  return sbit;
}

}  // namespace

bool FontEngine::FindGlyph(const Font* primary, const Font* fallback, wchar_t ch, FTC_ImageTypeRec& type,
                           Glyph& glyph) {
  const FT_UInt32 code = static_cast<FT_UInt32>(ch);
  const FTC_SBitRec* sbit = nullptr;
  if (primary) sbit = Lookup(*primary, code, type);
  if (!sbit && fallback) sbit = Lookup(*fallback, code, type);
  if (!sbit) return false;
  glyph = ReadGlyph(*sbit, coverage);
  return true;
}

}  // namespace Helvar::UI
