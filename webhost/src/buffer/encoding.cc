/*
 * Turns an encoding name into its enum value by a linear scan of a small table of lower-case
 * spellings, several of which may share one value.
 */
#include "src/buffer/encoding.h"

#include <cstring>

namespace {

struct Name {
  const char* text;
  Encoding encoding;
};

constexpr Name kNames[] = {
    {"utf8", UTF8},       {"utf-8", UTF8},     {"ascii", ASCII},      {"base64", BASE64},
    {"ucs2", UCS2},       {"ucs-2", UCS2},     {"utf16le", UCS2},     {"utf-16le", UCS2},
    {"binary", BINARY},   {"raw", BINARY},     {"raws", BINARY},      {"buffer", BUFFER},
    {"hex", HEX},
};

// Only 'A'-'Z' fold; every other unit must match as it stands.
bool SameName(const char16_t* name, size_t length, const char* known) {
  // Equal lengths are settled first, so the loop can index known up to length without running past
  // its terminator.
  if (std::strlen(known) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    char16_t unit = name[i];
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 32);
    if (unit != static_cast<unsigned char>(known[i])) return false;
  }
  return true;
}

}  // namespace

Encoding ParseEncoding(const char16_t* name, size_t length) {
  for (const Name& known : kNames)
    if (SameName(name, length, known.text)) return known.encoding;
  return UTF8;
}
