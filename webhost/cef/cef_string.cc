/*
 * Converts between UTF-8 and UTF-16, replacing ill-formed input instead of failing. Both
 * directions alternate between a fast loop over whole ASCII blocks and a step that handles one
 * character, then try the fast loop again. Output is sized before the writing starts and written
 * through a raw pointer with no bounds checks, so the size computed up front must never be too
 * small.
 */
#include "cef/cef_string.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Pages move megabytes of mostly ASCII text through these conversions, so
// runs of ASCII are copied eight bytes (four units) at a time.
constexpr uint64_t kAsciiBytes = 0x8080808080808080ull;
// Covers bits 7 to 15 of each unit, so a zero result means all four units are below 0x80.
constexpr uint64_t kAsciiUnits = 0xFF80FF80FF80FF80ull;

// For U+1F600 the offset is 0xF600, which gives the pair D83D DE00.
char16_t* PutUtf16(char32_t c, char16_t* out) {
  if (c < 0x10000) {
    *out++ = static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
  return out;
}

char* PutUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code point at src[*i] (a lone surrogate gives the replacement), with
// *i moved past it.
char32_t NextCodePoint(const char16_t* src, size_t src_len, size_t* i, bool* clean) {
  // The caller guarantees *i < src_len. The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
  // U+1F600. clean is only ever lowered, so the caller sets it to true beforehand.
  char32_t c = src[*i];
  ++*i;
  if (IsHighSurrogate(c) && *i < src_len && IsLowSurrogate(src[*i])) {
    c = 0x10000 + ((c - 0xD800) << 10) + (src[*i] - 0xDC00);
    ++*i;
  } else if (c >= 0xD800 && c <= 0xDFFF) {
    c = kReplacement;
    *clean = false;
  }
  return c;
}

// Must agree exactly with what cef_string_utf16_to_utf8 writes. Both read through NextCodePoint,
// so a lone surrogate counts as the three bytes of its replacement.
size_t Utf8Length(const char16_t* src, size_t src_len) {
  size_t length = 0;
  size_t i = 0;
  bool clean = true;
  while (i < src_len) {
    while (i + 4 <= src_len) {
      uint64_t chunk;
      // memcpy makes the eight-byte load valid at any alignment.
      std::memcpy(&chunk, src + i, 8);
      if (chunk & kAsciiUnits) break;
      length += 4;
      i += 4;
    }
    if (i >= src_len) break;
    char32_t c = NextCodePoint(src, src_len, &i, &clean);
    length += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return length;
}

}  // namespace

bool cef_string_utf8_to_utf16(const char* src, size_t src_len, std::u16string* output) {
  // Never more units than bytes.
  output->resize(src_len);
  // Even the longest sequence, four bytes, yields two units, and a replacement yields one unit for
  // at least one byte consumed.
  char16_t* out = &(*output)[0];
  char16_t* const begin = out;
  bool clean = true;
  const auto* s = reinterpret_cast<const unsigned char*>(src);
  size_t i = 0;
  while (i < src_len) {
    while (i + 8 <= src_len) {
      uint64_t chunk;
      std::memcpy(&chunk, s + i, 8);
      if (chunk & kAsciiBytes) break;
      for (int k = 0; k < 8; ++k) out[k] = s[i + k];
      out += 8;
      i += 8;
    }
    if (i >= src_len) break;
    unsigned char lead = s[i];
    if (lead < 0x80) {
      *out++ = lead;
      ++i;
      continue;
    }
    // Sequence length and the allowed range of the second byte (which rules
    // out overlong forms, surrogates and values above U+10FFFF).
    size_t needed = 0;
    // Only the second byte can have a narrowed range; the loop below widens it again after one
    // byte. E2 82 AC collects 0x2, 0x82, then 0x20AC.
    unsigned char low = 0x80, high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      needed = 1;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      needed = 2;
      c = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      needed = 3;
      c = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      *out++ = kReplacement;
      clean = false;
      ++i;
      continue;
    }
    size_t j = i + 1;
    size_t taken = 0;
    for (; taken < needed && j < src_len; ++taken, ++j) {
      unsigned char b = s[j];
      if (b < low || b > high) break;
      c = (c << 6) | (b & 0x3F);
      low = 0x80;
      high = 0xBF;
    }
    if (taken == needed) {
      out = PutUtf16(c, out);
    } else {
      // The maximal subpart (lead plus the valid continuation bytes seen)
      // becomes one replacement; the offending byte starts afresh.
      *out++ = kReplacement;
      clean = false;
    }
    // j is at least i + 1, so the loop always advances. For ED A0 80 the second byte is out of
    // range, and each of the three bytes ends up as its own replacement.
    i = j;
  }
  // Trims the units that multi-byte sequences did not use.
  output->resize(static_cast<size_t>(out - begin));
  return clean;
}

bool cef_string_utf16_to_utf8(const char16_t* src, size_t src_len, std::string* output) {
  output->resize(Utf8Length(src, src_len));
  char* out = &(*output)[0];
  bool clean = true;
  size_t i = 0;
  while (i < src_len) {
    while (i + 4 <= src_len) {
      uint64_t chunk;
      std::memcpy(&chunk, src + i, 8);
      if (chunk & kAsciiUnits) break;
      for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(src[i + k]);
      out += 4;
      i += 4;
    }
    if (i >= src_len) break;
    // Takes a non-ASCII character, or one of the last few units too short for a block.
    out = PutUtf8(NextCodePoint(src, src_len, &i, &clean), out);
  }
  return clean;
}
