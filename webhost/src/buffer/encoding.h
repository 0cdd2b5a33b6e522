// The encodings a page may name when it turns text into bytes or back.
#pragma once

#include <cstddef>
#include <cstdint>

enum Encoding : int32_t {
  ASCII = 0,
  UTF8 = 1,
  BASE64 = 2,
  UCS2 = 3,
  BINARY = 4,
  HEX = 5,
  BUFFER = 6,
};

// The encoding of a name, ignoring ASCII case ("UTF-8", "Hex", "ucs-2",
// "utf16le", "raw", ...). An empty or unknown name is UTF8.
Encoding ParseEncoding(const char16_t* name, size_t length);
