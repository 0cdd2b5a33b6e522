#pragma once
// The buffer protocols every data source answers with.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Helvar::datasources {

// Character protocol; an empty text is "no text" and answers 0 even to a
// length query.
std::size_t CopyText(const std::wstring& text, std::size_t n, wchar_t* buf);

// A text value counted in bytes: a null out asks for (length + 1) characters;
// a cut text still ends with a zero; the result is a whole number of characters.
std::size_t CopyTextValue(const std::wstring& text, std::size_t size, void* out);

// Unit texts, each ended by a zero, the list ended by a second zero.
std::size_t CopyUnitList(const std::vector<std::wstring>& units, std::size_t n, wchar_t* buf);

// Numeric value protocol for a valid item.
template <typename T>
std::size_t CopyValue(T value, std::size_t size, void* out) {
  if (!out) return sizeof(T);
  if (size < sizeof(T)) return 0;
  std::memcpy(out, &value, sizeof(T));
  return sizeof(T);
}

// Answer of a numeric slot for an item that has no value now (or a bad index).
template <typename T>
std::size_t NoValue(void* out) {
  return out ? 0 : sizeof(T);
}

}  // namespace Helvar::datasources
