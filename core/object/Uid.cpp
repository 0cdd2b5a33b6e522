/*
 * Converts between a UID and its 36-character text of hex groups, 8-4-4-4-12, in upper case on
 * output and in either case on input. Parsing checks the length and the dashes before it reads a
 * digit, which keeps the fixed offsets inside the text.
 */
#include "helvar/Uid.h"

#include <cwchar>

namespace Helvar {
namespace {

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Reads `digits` hex digits starting at text[pos]; false on any non-digit.
bool ReadHex(const wchar_t* text, size_t pos, int digits, std::uint64_t& out) {
  out = 0;
  for (int i = 0; i < digits; ++i) {
    int v = HexValue(text[pos + i]);
    if (v < 0) return false;
    out = (out << 4) | static_cast<std::uint64_t>(v);
  }
  return true;
}

}  // namespace

std::wstring UidToString(const UID& id) {
  // The 36 characters and the terminator fit.
  wchar_t buffer[40];
  std::swprintf(buffer, 40, L"%08X-%04hX-%04hX-%02hhX%02hhX-%02hhX%02hhX%02hhX%02hhX%02hhX%02hhX",
                id.Data1, id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3],
                id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return buffer;
}

bool UidFromString(const wchar_t* text, UID& out) {
  out = UID{};
  if (!text || std::wcslen(text) != 36) return false;
  for (size_t dash : {8u, 13u, 18u, 23u})
    if (text[dash] != L'-') return false;
  std::uint64_t d1, d2, d3, d4a, d4b;
  if (!ReadHex(text, 0, 8, d1) || !ReadHex(text, 9, 4, d2) || !ReadHex(text, 14, 4, d3) ||
      !ReadHex(text, 19, 4, d4a) || !ReadHex(text, 24, 12, d4b))
    return false;
  UID id{};
  id.Data1 = static_cast<std::uint32_t>(d1);
  id.Data2 = static_cast<std::uint16_t>(d2);
  id.Data3 = static_cast<std::uint16_t>(d3);
  id.Data4[0] = static_cast<std::uint8_t>(d4a >> 8);
  id.Data4[1] = static_cast<std::uint8_t>(d4a);
  // The last group is stored high byte first: i = 0 shifts by 40 bits, i = 5 by none.
  for (int i = 0; i < 6; ++i) id.Data4[2 + i] = static_cast<std::uint8_t>(d4b >> (8 * (5 - i)));
  // Assigned only after all groups have parsed; a failed call leaves out at the zero value set on
  // entry.
  out = id;
  return true;
}

}  // namespace Helvar
