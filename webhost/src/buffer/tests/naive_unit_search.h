// The plain loop the 16-bit searches are checked against: little-endian
// units, first match at or after start.
#pragma once

#include "src/buffer/substring_search.h"

#include <cstddef>
#include <cstdint>

inline uint16_t UnitAt(const uint8_t* bytes, size_t i) { return bytes[2 * i] | bytes[2 * i + 1] << 8; }

inline size_t NaiveUnits(const uint8_t* haystack, size_t units, const uint8_t* needle, size_t needle_units,
                         size_t start) {
  for (size_t i = start; i + needle_units <= units; ++i) {
    size_t j = 0;
    while (j < needle_units && UnitAt(haystack, i + j) == UnitAt(needle, j)) ++j;
    if (j == needle_units) return i;
  }
  return kNotFound;
}
