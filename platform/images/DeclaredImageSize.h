#pragma once
// The pixel sizes a picture file declares, read from its headers without
// decoding it, so that a caller can refuse a picture too large to decode
// before a decoder allocates for it.
#include <cstdint>
#include <string>
#include <vector>

namespace hlv::platform {

struct DeclaredFrame {
  std::int64_t width = 0;
  std::int64_t height = 0;
  // False when the frame is stored uncompressed (a bitmap, also inside an
  // icon) and its pixels need more bytes than the file has after its header:
  // a decoder would allocate the whole size for a picture that is not there.
  bool heldByBytes = true;
  // Bytes the decoder of the whole frame needs at once.
  std::int64_t wholeDecodeBytes = 0;
  // Bytes a decoder needs however small the frame is shown: the whole
  // frame's where it is only decoded whole (bitmaps, run-length ones too,
  // TIFF, GIF), a progressive JPEG's coefficients, which its scaled
  // decoding keeps at full size; 0 where the frame can be decoded reduced
  // (PNG, also inside an icon, and sequential JPEG).
  std::int64_t leastDecodeBytes = 0;
};

// Any thread. Every frame a decoder of `path` (UTF-8) may allocate: all
// frames of a GIF, every entry of an icon or cursor (an animated cursor's
// included), the one picture of the other formats. Empty when the file is
// not a picture whose headers can be read: missing, no regular file (never
// opened then), empty, cut inside its headers, or of a format other than
// PNG, JPEG, GIF, BMP, icons, cursors and TIFF (the toolkit's own decoders of
// the others, PCX, TGA, portable anymaps and more, crash on broken files).
// The format is told by the bytes, never by the file's extension. An icon's
// entry gives two frames: the size its directory claims (never decoded,
// costing nothing) and the picture it holds.
std::vector<DeclaredFrame> ReadDeclaredFrames(const std::string& path);

}  // namespace hlv::platform
