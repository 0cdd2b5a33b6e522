#pragma once
// Text on a canvas: laid out by TextLayout, each glyph blended in the
// foreground colour by the glyph kernels, clipped to the text rectangle, the
// canvas' clip, the bitmap and the mask. The canvas hands its state over in
// a TextTarget; the text road keeps nothing of it.
#include <cstdint>

#include "helvar/Result.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Font.h"
#include "helvar/ui/Geometry.h"

namespace Helvar::UI {

struct TextTarget {
  const Bitmap& bitmap;  // drawn into
  const Bitmap& mask;    // in force while drawable
  Point maskOffset;      // the mask's top-left corner on the bitmap
  Rect clip;             // in force while at least 1 x 1
  Point offset;          // added to every position
  Color foreground;      // straight
  const Font* font;      // primary font, or null
  const Font* fallbackFont;
};

// Draws `text` laid out in `rect` by `flags` at the call's alpha.
// E_INVALIDARG for null text; E_FAIL without the font engine, without any
// font, or without drawable pixels.
HLVRESULT DrawText(const TextTarget& target, const wchar_t* text, const Rect& rect, int flags, std::uint8_t alpha);

// The extent `text` takes laid out in `width` by `flags`; same failures,
// pixels aside.
HLVRESULT MeasureText(const Font* font, const Font* fallbackFont, const wchar_t* text, int width, int flags,
                      Size& size);

}  // namespace Helvar::UI
