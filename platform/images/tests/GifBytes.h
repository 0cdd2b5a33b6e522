#pragma once
// GIF files written byte by byte, for tests that need broken ones: each
// piece is one block, and codes are packed at the widths a decoder reads
// them.
#include <string>
#include <vector>

namespace hlv::testing {

// Signature and logical screen, with a global table of `colours` greys
// (2 to 256, a power of two; 0 for none).
std::string GifHeader(int width, int height, int colours, const char* version = "GIF89a");
// A graphic control extension: delay in hundredths, disposal 0-7,
// transparent index or -1.
std::string GifControl(int delay, int disposal, int transparent);
// An image descriptor without a table of its own; `interlaced` as said.
std::string GifDescriptor(int left, int top, int width, int height, bool interlaced = false);
// The code size byte, then `codes` packed in sub-blocks and their terminator.
std::string GifData(int codeSize, const std::vector<int>& codes);
// A whole frame of `width` x `height` pixels of index `index` at (left, top).
std::string GifFrame(int left, int top, int width, int height, int index);

}  // namespace hlv::testing
