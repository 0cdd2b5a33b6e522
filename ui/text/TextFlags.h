#pragma once
// The layout flags of the canvas' text calls; other bits are ignored.
namespace Helvar::UI::TEXT {

enum FLAG : int {
  CENTER = 0x01,       // centre each line (ignored with RIGHT)
  RIGHT = 0x02,        // each line against the right edge
  MIDDLE = 0x04,       // centre the block vertically (ignored with BOTTOM)
  BOTTOM = 0x08,       // the block against the bottom edge
  WRAP = 0x10,         // a character that overflows a non-empty line starts a new one
  SINGLE_LINE = 0x20,  // skip line breaks, end at the first overflowing character; beats WRAP
};

}  // namespace Helvar::UI::TEXT
