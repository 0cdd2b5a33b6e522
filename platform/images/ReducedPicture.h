#pragma once
// PNG and JPEG pictures decoded at a whole fraction of their size, so that a
// picture shown small costs what it is shown at: JPEG through its decoder's
// scaled transform, PNG a row at a time into a box average, never the whole
// picture in memory.
#include <string>
#include <vector>

namespace hlv::platform {

// Top-down rows of RGB triplets, and one alpha byte per pixel.
struct ReducedPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  std::vector<unsigned char> alpha;
};

enum class ReducedResult {
  kDecoded,     // `picture` holds the reduced pixels
  kNotReduced,  // neither PNG nor JPEG, or too small to reduce: decode it another way
  kBroken,      // a PNG or JPEG that does not decode
};

// Any thread. The picture at `path` (UTF-8, its format told by its bytes)
// reduced by the largest divisor that keeps both its sides at least
// `minWidth` x `minHeight` (JPEG: 2, 4 or 8; PNG: any whole number), when
// that divisor is at least 2. Warnings about damaged data are not printed.
ReducedResult DecodeReduced(const std::string& path, int minWidth, int minHeight, ReducedPicture& picture);

}  // namespace hlv::platform
