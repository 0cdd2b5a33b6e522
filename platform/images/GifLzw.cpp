#include "platform/images/GifLzw.h"

#include <algorithm>
#include <array>

namespace hlv::platform {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// Codes of variable width, lowest bit first, from the joined data.
class CodeReader {
 public:
  explicit CodeReader(const std::vector<std::uint8_t>& data) : data_(data) {}
  // False when the data ends before `width` more bits.
  bool Next(int width, int& code) {
    while (bits_ < width) {
      if (at_ == data_.size()) return false;
      buffer_ |= std::uint32_t{data_[at_++]} << bits_;
      bits_ += 8;
    }
    code = static_cast<int>(buffer_ & ((1u << width) - 1));
    buffer_ >>= width;
    bits_ -= width;
    return true;
  }

 private:
  const std::vector<std::uint8_t>& data_;
  std::size_t at_ = 0;
  std::uint32_t buffer_ = 0;
  int bits_ = 0;
};

}  // namespace

GifResult DecodeLzw(int codeSize, const std::vector<std::uint8_t>& data, std::size_t pixels,
                    std::vector<std::uint8_t>& out) {
  out.clear();
  if (codeSize < 1 || codeSize > 8) return GifResult::kBadCodeSize;
  out.reserve(pixels);
  const int clear = 1 << codeSize;
  const int end = clear + 1;
  // An entry is its prefix's string followed by its last byte; every prefix
  // is an earlier code, so a string's chain ends at a literal.
  std::array<std::uint16_t, kTableSize> prefix{};
  std::array<std::uint8_t, kTableSize> last{};
  std::array<std::uint8_t, kTableSize> first{};
  std::array<std::uint8_t, kTableSize> string{};
  for (int code = 0; code < clear; ++code) last[code] = first[code] = static_cast<std::uint8_t>(code);

  CodeReader reader(data);
  int width = codeSize + 1;
  int next = end + 1;
  int previous = -1;
  int code = 0;
  while (out.size() < pixels && reader.Next(width, code)) {
    if (code == clear) {
      width = codeSize + 1;
      next = end + 1;
      previous = -1;
      continue;
    }
    if (code == end) break;
    // The string this code stands for; a code one past the table is the
    // previous string and its own first byte.
    int walk = code;
    std::uint8_t tail = 0;
    bool extra = false;
    if (previous < 0) {
      if (code > end) return GifResult::kBadCode;
    } else if (code == next && next < kTableSize) {
      walk = previous;
      tail = first[previous];
      extra = true;
    } else if (code >= next) {
      return GifResult::kBadCode;
    }
    std::size_t length = 0;
    if (extra) string[length++] = tail;
    for (; walk > end; walk = prefix[walk]) string[length++] = last[walk];
    string[length++] = static_cast<std::uint8_t>(walk);
    // The string was gathered last byte first.
    const std::size_t take = std::min(length, pixels - out.size());
    for (std::size_t i = 0; i < take; ++i) out.push_back(string[length - 1 - i]);

    if (previous >= 0 && next < kTableSize) {
      prefix[next] = static_cast<std::uint16_t>(previous);
      last[next] = extra ? tail : first[code];
      first[next] = first[previous];
      ++next;
      if (next == (1 << width) && width < kMaxCodeBits) ++width;
    }
    previous = code;
  }
  return out.size() == pixels ? GifResult::kDecoded : GifResult::kBadFrame;
}

}  // namespace hlv::platform
