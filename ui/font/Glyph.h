#pragma once
// One glyph as the text path draws it, read out of a small-bitmap cache
// record at once: cache records may disappear on the next lookup, and so do
// the coverage rows a Glyph points to.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

namespace Helvar::UI {

struct Glyph {
  int width = 0;   // pixels
  int height = 0;  // rows
  int left = 0;    // pen position to the first column
  int top = 0;     // baseline up to the first row
  int xAdvance = 0;
  int yAdvance = 0;
  // 8-bit coverage of the top row, or null when there is nothing to draw
  // (no pixels, or a pixel format the canvas cannot blend).
  const std::uint8_t* rows = nullptr;
  std::ptrdiff_t pitch = 0;  // bytes from one row to the row below; negative for bottom-up data
};

// Reads `sbit`. 1-bit rows (bitmap fonts, embedded strikes) are expanded to
// 0/255 into `scratch`, which the returned rows then point into. The cache's
// marker for a glyph it could not hold (no buffer, width 255) carries
// unreliable advances: it comes back with no pixels and no advance.
Glyph ReadGlyph(const FTC_SBitRec& sbit, std::vector<std::uint8_t>& scratch);

}  // namespace Helvar::UI
