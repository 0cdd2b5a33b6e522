#pragma once
// PNG and JPEG pictures decoded at a whole fraction of their size, so that a
// picture shown small costs what it is shown at: JPEG through its decoder's
// scaled transform, PNG a row at a time into a box average, never the whole
// picture in memory.
#include <cstdint>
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
  kNotReduced,  // no PNG or JPEG, or too small to reduce: decode it another way
  kBroken,      // a PNG or JPEG that does not decode
  kTooCostly,   // a JPEG whose decoding would take more than the memory allowed
};

// Any thread. The picture at `path` (UTF-8, its format told by its bytes:
// a PNG or JPEG file, or an icon whose entry `index` is a PNG, for a
// negative index the entry the toolkit's icon reader picks) reduced by the
// largest divisor that keeps both its sides at least `minWidth` x
// `minHeight` (JPEG: 2, 4 or 8; PNG: any whole number), when that divisor
// is at least 2. A JPEG whose decoding would allocate more than
// `memoryLimit` bytes is kTooCostly. Warnings about damaged data are not
// printed.
ReducedResult DecodeReduced(const std::string& path, int index, int minWidth, int minHeight, std::int64_t memoryLimit,
                            ReducedPicture& picture);

}  // namespace hlv::platform
