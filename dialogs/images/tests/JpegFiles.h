#pragma once
// JPEG files of one colour written by libjpeg, in the kinds the picture
// loader must read: for its tests and the fuzz target's seed inputs.
#include <string>

namespace hlv::testing {

enum class JpegKind {
  kSequential,
  kProgressive,
  kGray,
  kCmyk,  // Adobe's inverted CMYK, as its programs store it
  kYcck,  // the same, stored as YCCK
};

// The bytes of a width x height JPEG of the colour red, green, blue (its
// grey for kGray), at libjpeg's default quality.
std::string MakeJpeg(int width, int height, JpegKind kind, int red, int green, int blue);

}  // namespace hlv::testing
