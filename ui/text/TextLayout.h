#pragma once
// Line splitting and measuring with a primary and a fallback font: one line
// height per call, breaks at line feeds and carriage returns, optional
// wrapping at any character, optional cutting to a single line.
#include "helvar/ui/Font.h"
#include "helvar/ui/Geometry.h"
#include "ui/font/FontEngine.h"

namespace Helvar::UI {

class TextLayout {
 public:
  // Both fonts are borrowed; either may be null.
  TextLayout(FontEngine& engine, const Font* primary, const Font* fallback)
      : engine_(engine), primary_(primary), fallback_(fallback) {}

  // 1.2 x the height of the fallback font when there is one, else of the
  // primary font, truncated.
  int LineHeight();

  // The extent of `text` (NUL-terminated) laid out in `width` by `flags`.
  // With `lines`, also the text and width of every line; a character that
  // neither font has stands as "?" in the line text and measures 0.
  Size Split(const wchar_t* text, int width, int flags, TextLines* lines);

  // Looks a character up; `type` ends describing the font last tried.
  bool Find(wchar_t ch, FTC_ImageTypeRec& type, Glyph& glyph) {
    return engine_.FindGlyph(primary_, fallback_, ch, type, glyph);
  }

 private:
  FontEngine& engine_;
  const Font* primary_;
  const Font* fallback_;
};

}  // namespace Helvar::UI
