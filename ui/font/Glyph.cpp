/*
 * Turns a record of the small-bitmap cache into a Glyph whose rows run from the top down,
 * whichever way the record stores them. Grey rows are used in place, and 1-bit rows are expanded
 * into the caller's scratch buffer.
 */
#include "Glyph.h"

#include <cstdlib>

namespace Helvar::UI {

namespace {

// The cache marks a glyph it could not hold with this width and no buffer.
constexpr int UNCACHEABLE_WIDTH = 255;

const std::uint8_t* TopRow(const FTC_SBitRec& sbit) {
  if (sbit.pitch >= 0) return sbit.buffer;
  // With a height of 3 and a pitch of -4 the top row starts at byte 8, and adding the pitch then
  // steps down to 4 and 0.
  return sbit.buffer + static_cast<std::ptrdiff_t>(sbit.height - 1) * -sbit.pitch;
}

// Most significant bit first, set bits become full coverage.
const std::uint8_t* ExpandMono(const FTC_SBitRec& sbit, std::vector<std::uint8_t>& scratch) {
  const int width = sbit.width;
  const int height = sbit.height;
  // Resizing may move the storage, so rows of an earlier glyph in the same scratch end here.
  scratch.resize(static_cast<std::size_t>(width) * height);
  const std::uint8_t* source = TopRow(sbit);
  std::uint8_t* out = scratch.data();
  for (int y = 0; y < height; ++y, source += sbit.pitch) {
    // Column 10 is in byte 1 under the mask 0x80 >> 2, which is 0x20.
    for (int x = 0; x < width; ++x) *out++ = (source[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
  }
  return scratch.data();
}

}  // namespace

Glyph ReadGlyph(const FTC_SBitRec& sbit, std::vector<std::uint8_t>& scratch) {
  Glyph glyph;
  if (!sbit.buffer && sbit.width == UNCACHEABLE_WIDTH) return glyph;
  glyph.width = sbit.width;
  glyph.height = sbit.height;
  glyph.left = sbit.left;
  glyph.top = sbit.top;
  glyph.xAdvance = sbit.xadvance;
  glyph.yAdvance = sbit.yadvance;
  // A blank glyph such as a space keeps its advance, so the pen still moves although there is
  // nothing to draw.
  if (!sbit.buffer || sbit.width == 0 || sbit.height == 0) return glyph;

  const int rowBytes = std::abs(sbit.pitch);
  switch (sbit.format) {
    case FT_PIXEL_MODE_GRAY:
      if (rowBytes < sbit.width) break;
      glyph.rows = TopRow(sbit);
      glyph.pitch = sbit.pitch;
      break;
    case FT_PIXEL_MODE_MONO:
      // A width of 10 needs (10 + 7) / 8 = 2 bytes a row. A shorter pitch leaves the rows null, so
      // nothing is read past a row.
      if (rowBytes < (sbit.width + 7) / 8) break;
      glyph.rows = ExpandMono(sbit, scratch);
      // The expanded rows take one byte a pixel without padding and already run top down, so the
      // pitch is the width.
      glyph.pitch = sbit.width;
      break;
    default:
      break;
  }
  return glyph;
}

}  // namespace Helvar::UI
