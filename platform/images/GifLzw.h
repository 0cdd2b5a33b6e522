#pragma once
// The LZW stage of a GIF frame: the frame's data sub-blocks joined into one
// run of bytes, decoded into palette indices. Every code is checked against
// the table built so far, and no string is written past the frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/images/GifPicture.h"

namespace hlv::platform {

// Decodes `data` into exactly `pixels` indices in `out` (in the order they
// are stored, interlaced or not). kDecoded once the frame is whole: codes
// after its last pixel are not read. kBadCodeSize for a code size other
// than 1 to 8, kBadCode for a code past the table, kBadFrame when the data
// ends before the frame's last pixel.
GifResult DecodeLzw(int codeSize, const std::vector<std::uint8_t>& data, std::size_t pixels,
                    std::vector<std::uint8_t>& out);

}  // namespace hlv::platform
