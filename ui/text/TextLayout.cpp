/*
 * Splits text into lines in one pass, adding up glyph advances and growing the height by one line
 * height per break. Lines and widths are stored only when the caller passes TextLines, whose
 * previous contents are dropped first. Drawing and measuring share the pass, so both get the same
 * extent.
 */
#include "TextLayout.h"

#include <algorithm>

#include "TextFlags.h"

namespace Helvar::UI {

int TextLayout::LineHeight() {
  // NUL has no glyph: the lookup ends on the last font it tried.
  FTC_ImageTypeRec type{};
  Glyph glyph;
  Find(L'\0', type, glyph);
  return static_cast<int>(static_cast<float>(type.height) * 1.2f);
}

Size TextLayout::Split(const wchar_t* text, int width, int flags, TextLines* lines) {
  const int lineHeight = LineHeight();
  const bool single = (flags & TEXT::SINGLE_LINE) != 0;
  const bool wrap = !single && (flags & TEXT::WRAP) != 0;
  Size size{0, lineHeight};
  int widest = 0;
  std::wstring* buffer = lines ? &lines->buffer : nullptr;
  if (lines) {
    lines->texts.clear();
    lines->widths.clear();
    buffer->clear();
  }
  auto endLine = [&](int lineWidth) {
    if (!lines) return;
    lines->texts.push_back(*buffer);
    lines->widths.push_back(lineWidth);
    buffer->clear();
  };

  FTC_ImageTypeRec type{};
  Glyph glyph;
  for (const wchar_t* p = text; *p; ++p) {
    const wchar_t ch = *p;
    if (ch == L'\n' || ch == L'\r') {
      if (single) continue;
      size.height += lineHeight;
      endLine(size.width);
      size.width = 0;
      continue;
    }
    if (!Find(ch, type, glyph)) {
      if (buffer) buffer->push_back(L'?');
      continue;
    }
    int next = size.width + glyph.xAdvance;
    if (next > width) {
      if (single) {
        if (buffer) buffer->push_back(ch);
        endLine(size.width);
        size.width = width;
        return size;
      }
      if (wrap && size.width != 0) {
        // The character opens the next line.
        size.height += lineHeight;
        endLine(size.width);
        // The limit replaces the widest value so far, even a larger one: B (12) then c (3) in
        // width 5 gives 5, not 12.
        widest = width;
        next = glyph.xAdvance;
      }
    }
    size.width = next;
    widest = std::max(widest, next);
    if (buffer) buffer->push_back(ch);
  }
  // The last line has no break after it, so it is closed here; empty text still yields one empty
  // line.
  endLine(size.width);
  size.width = widest;
  return size;
}

}  // namespace Helvar::UI
