/*
 * Builds GIF streams as strings that callers join in file order: header, optional control block,
 * descriptor, then data. Values go out as given, so a caller can declare sizes or codes that
 * contradict each other. The data packer mirrors a decoder's table growth to choose each code's
 * width, and the whole-frame helper feeds it literals and clear codes.
 */
#include "platform/images/tests/GifBytes.h"

namespace hlv::testing {

namespace {

std::string Le16(int value) { return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)}; }

// The smallest bit count whose table holds `colours`: 4 gives 2, which the header stores as 1.
int TableBits(int colours) {
  int bits = 1;
  while ((2 << (bits - 1)) < colours) ++bits;
  return bits;
}

}  // namespace

std::string GifHeader(int width, int height, int colours, const char* version) {
  std::string gif = version + Le16(width) + Le16(height);
  if (colours == 0) return gif + std::string("\0\0\0", 3);
  gif += static_cast<char>(0x80 | (TableBits(colours) - 1));
  gif += std::string("\0\0", 2);
  for (int i = 0; i < colours; ++i) gif += std::string(3, static_cast<char>(i * 255 / (colours - 1)));
  return gif;
}

std::string GifControl(int delay, int disposal, int transparent) {
  const int flags = (disposal << 2) | (transparent >= 0 ? 1 : 0);
  return std::string("\x21\xf9\x04", 3) + static_cast<char>(flags) + Le16(delay) +
         static_cast<char>(transparent >= 0 ? transparent : 0) + std::string(1, '\0');
}

std::string GifDescriptor(int left, int top, int width, int height, bool interlaced) {
  return "," + Le16(left) + Le16(top) + Le16(width) + Le16(height) + static_cast<char>(interlaced ? 0x40 : 0);
}

std::string GifData(int codeSize, const std::vector<int>& codes) {
  const int clear = 1 << codeSize;
  int width = codeSize + 1;
  int next = clear + 2;
  bool started = false;
  std::string packed;
  unsigned buffer = 0;
  int bits = 0;
  for (int code : codes) {
    buffer |= static_cast<unsigned>(code) << bits;
    for (bits += width; bits >= 8; bits -= 8, buffer >>= 8) packed += static_cast<char>(buffer & 0xff);
    if (code == clear) {
      width = codeSize + 1;
      next = clear + 2;
      started = false;
    } else if (code != clear + 1) {
      // The first code after a clear adds no table entry, each later one does. At code size 2
      // `next` starts at 6, so the third literal brings it to 8 and the following code takes 4
      // bits instead of 3.
      if (started && next < 4096 && ++next == (1 << width) && width < 12) ++width;
      started = true;
    }
  }
  if (bits > 0) packed += static_cast<char>(buffer & 0xff);
  std::string data(1, static_cast<char>(codeSize));
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::string block = packed.substr(at, 255);
    data += static_cast<char>(block.size()) + block;
  }
  return data + std::string(1, '\0');
}

std::string GifFrame(int left, int top, int width, int height, int index) {
  // Literal codes only, with a clear code before the table would grow past 9 bits.
  std::vector<int> codes{256};
  // At most 200 literals follow a clear, so `next` stays at 457 or below, short of the 512 that
  // would widen the codes.
  for (int i = 0; i < width * height; ++i) {
    if (i % 200 == 199) codes.push_back(256);
    codes.push_back(index);
  }
  codes.push_back(257);
  return GifDescriptor(left, top, width, height) + GifData(8, codes);
}

}  // namespace hlv::testing
