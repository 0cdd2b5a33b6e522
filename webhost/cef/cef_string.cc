#include "cef/cef_string.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(char32_t c, std::u16string* out) {
  if (c < 0x10000) {
    out->push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool cef_string_utf8_to_utf16(const char* src, size_t src_len, std::u16string* output) {
  output->clear();
  output->reserve(src_len);
  bool clean = true;
  const auto* s = reinterpret_cast<const unsigned char*>(src);
  size_t i = 0;
  while (i < src_len) {
    unsigned char lead = s[i];
    if (lead < 0x80) {
      output->push_back(lead);
      ++i;
      continue;
    }
    // Sequence length and the allowed range of the second byte (which rules
    // out overlong forms, surrogates and values above U+10FFFF).
    size_t needed = 0;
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
      output->push_back(kReplacement);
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
      AppendUtf16(c, output);
    } else {
      // The maximal subpart (lead plus the valid continuation bytes seen)
      // becomes one replacement; the offending byte starts afresh.
      output->push_back(kReplacement);
      clean = false;
    }
    i = j;
  }
  return clean;
}

bool cef_string_utf16_to_utf8(const char16_t* src, size_t src_len, std::string* output) {
  output->clear();
  output->reserve(src_len);
  bool clean = true;
  for (size_t i = 0; i < src_len; ++i) {
    char32_t c = src[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < src_len && src[i + 1] >= 0xDC00 &&
        src[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (src[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
      clean = false;
    }
    AppendUtf8(c, output);
  }
  return clean;
}
