/*
 * Turns what a data item reports into text for the picker. ValueText chooses the path by the
 * value's type: texts are copied directly, while other types go through ReadNumber, which fills a
 * zeroed buffer of eight bytes and returns the width used. The formatter for the type then
 * interprets those bytes and may refuse the width. Unit lists and parameter texts have readers of
 * their own, which end each buffer themselves before scanning it.
 */
#include "DataReading.h"

#include <cstring>

namespace Helvar::picker {

namespace {

// Characters of a text value's buffer.
constexpr std::size_t kTextValueBuffer = 256;

// Sign-extended from the value's own width; false for a width that is not
// 1, 2, 4 or 8 bytes.
bool SignedOf(const unsigned char (&bytes)[8], std::size_t width, std::int64_t& value) {
  // Copying into a type of the exact width lets the assignment extend the sign: the single byte FE
  // gives -2, where a plain eight-byte copy would give 254.
  switch (width) {
    case 1: { std::int8_t v; std::memcpy(&v, bytes, 1); value = v; return true; }
    case 2: { std::int16_t v; std::memcpy(&v, bytes, 2); value = v; return true; }
    case 4: { std::int32_t v; std::memcpy(&v, bytes, 4); value = v; return true; }
    case 8: std::memcpy(&value, bytes, 8); return true;
    default: return false;
  }
}

bool FloatOf(const unsigned char (&bytes)[8], std::size_t width, double& value) {
  if (width == sizeof(float)) {
    float v;
    std::memcpy(&v, bytes, sizeof v);
    value = v;
    return true;
  }
  if (width != sizeof(double)) return false;
  std::memcpy(&value, bytes, sizeof value);
  return true;
}

// Two decimals, both dropped when they are zeros ("12.00" shows as "12").
wxString FloatText(double value) {
  // FromCDouble writes a point whatever the locale, so the ".00" test works everywhere. 12.5 gives
  // "12.50", and 12.004 rounds to "12.00" and shows as "12".
  wxString text = wxString::FromCDouble(value, 2);
  if (text.EndsWith(".00")) text.RemoveLast(3);
  return text;
}

// One character, 16 or 32 bits wide; nothing for a code point that no text
// can hold.
bool CharacterText(const unsigned char (&bytes)[8], std::size_t width, wxString& text) {
  if (width != 2 && width != sizeof(wchar_t)) return false;
  std::uint32_t code = 0;
  // Code starts at zero because a 16-bit character fills just two of its four bytes. Code 0 is
  // accepted and gives an empty text.
  std::memcpy(&code, bytes, width);
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  text = code ? wxString(static_cast<wchar_t>(code)) : wxString();
  return true;
}

// maximum - current + minimum, in T, written over `current`.
template <class T>
void Invert(unsigned char (&current)[8], const unsigned char (&maximum)[8], const unsigned char (&minimum)[8]) {
  // With current 30, maximum 100 and minimum 20 the result is 90, as far below the maximum as the
  // current value is above the minimum.
  T cur, max, min;
  std::memcpy(&cur, current, sizeof cur);
  std::memcpy(&max, maximum, sizeof max);
  std::memcpy(&min, minimum, sizeof min);
  const T value = max - cur + min;
  std::memcpy(current, &value, sizeof value);
}

// The raw bytes of a numeric reading; 0 when it cannot be read.
std::size_t ReadNumber(IData& data, std::uint32_t index, std::uint32_t reading, std::uint32_t type,
                       unsigned char (&bytes)[8]) {
  // The item may report more than was asked for; the width is cut to the eight bytes that the
  // buffer really has.
  const auto limited = [](std::size_t size) { return size > 8 ? 8 : size; };
  switch (reading) {
    case CURRENT: return limited(data.GetValue(index, 8, bytes));
    case MAXIMUM: return limited(data.GetMaximum(index, 8, bytes));
    case MINIMUM: return limited(data.GetMinimum(index, 8, bytes));
    case INVERTED: break;
    default: return 0;
  }
  const std::size_t size = limited(data.GetValue(index, 8, bytes));
  unsigned char maximum[8] = {}, minimum[8] = {};
  if (size == 0 || data.GetMaximum(index, 8, maximum) == 0 || data.GetMinimum(index, 8, minimum) == 0) return 0;
  // Floats need arithmetic in their own type. Whole numbers can share 64-bit subtraction because
  // its low bytes come out right for narrower widths: for one-byte values, 0A - FE + 00 ends in
  // 0C, which is 10 - (-2) = 12.
  if (type == DATA_TYPE::FLOAT && size == sizeof(float)) Invert<float>(bytes, maximum, minimum);
  else if (type == DATA_TYPE::FLOAT) Invert<double>(bytes, maximum, minimum);
  // Wrapping, on the whole zero-filled buffers.
  else Invert<std::uint64_t>(bytes, maximum, minimum);
  return size;
}

}  // namespace

std::optional<std::vector<wxString>> ReadUnitList(IData& data, std::uint32_t index) {
  wchar_t buffer[kTextBuffer] = {};
  if (data.GetUnitList(index, kTextBuffer, buffer) == 0) return std::nullopt;
  // Guarantees that wcslen below stops inside the buffer even if the item filled it completely.
  buffer[kTextBuffer - 1] = 0;
  std::vector<wxString> units;
  // The list is a run of zero-terminated names closed by an empty one. For "m", "km" the names
  // start at 0 and 2, and the zero at 5 ends the loop. An empty first name gives an empty list,
  // not nullopt.
  for (std::size_t at = 0; at < kTextBuffer && buffer[at];) {
    const std::size_t length = std::wcslen(buffer + at);
    units.emplace_back(buffer + at, length);
    at += length + 1;
  }
  return units;
}

std::size_t ExtraTextLength(IData& data, std::uint32_t index, std::uint32_t kind) {
  // A null buffer of size 0 asks for the length alone.
  const std::size_t length = data.GetExtraText(index, kind, nullptr, 0, nullptr);
  return length > kLongestExtraText ? 0 : length;
}

std::optional<wxString> ReadExtraText(IData& data, std::uint32_t index, std::uint32_t kind) {
  const std::size_t length = ExtraTextLength(data, index, kind);
  if (length == 0) return std::nullopt;
  // The length counts the closing zero, so a length of 6 yields at most 5 characters.
  // ExtraTextLength has already capped the size of this allocation.
  std::vector<wchar_t> buffer(length, 0);
  if (data.GetExtraText(index, kind, nullptr, length, buffer.data()) == 0) return std::nullopt;
  buffer.back() = 0;
  return wxString(buffer.data());
}

bool ValueText(IData& data, std::uint32_t index, std::uint32_t reading, wxString& text) {
  const std::uint32_t type = data.GetValueType(index);
  // Texts have no maximum or inverse, so the reading is ignored. GetValue takes its size in bytes,
  // unlike the name slots, which count characters.
  if (type == DATA_TYPE::TEXT) {
    wchar_t buffer[kTextValueBuffer] = {};
    if (data.GetValue(index, sizeof buffer, buffer) == 0) return false;
    buffer[kTextValueBuffer - 1] = 0;
    text = buffer;
    return true;
  }
  if (type < DATA_TYPE::SIGNED || type > DATA_TYPE::CHARACTER) return false;
  // Must start as zeros, since unsigned and boolean values are read from all eight bytes whatever
  // width the item filled.
  unsigned char bytes[8] = {};
  const std::size_t size = ReadNumber(data, index, reading, type, bytes);
  if (size == 0) return false;
  switch (type) {
    case DATA_TYPE::SIGNED:
    case DATA_TYPE::BYTE: {
      std::int64_t value = 0;
      if (!SignedOf(bytes, size, value)) return false;
      text = wxString::Format("%lld", static_cast<long long>(value));
      return true;
    }
    case DATA_TYPE::UNSIGNED: {
      std::uint64_t value = 0;
      std::memcpy(&value, bytes, 8);
      text = wxString::Format("%llu", static_cast<unsigned long long>(value));
      return true;
    }
    case DATA_TYPE::FLOAT: {
      double value = 0;
      if (!FloatOf(bytes, size, value)) return false;
      text = FloatText(value);
      return true;
    }
    case DATA_TYPE::BOOLEAN: {
      static const unsigned char zeros[8] = {};
      // A non-zero byte anywhere means true, so the width needs no check.
      text = std::memcmp(bytes, zeros, 8) != 0 ? "true" : "false";
      return true;
    }
    case DATA_TYPE::CHARACTER:
      return CharacterText(bytes, size, text);
    default:
      return false;
  }
}

}  // namespace Helvar::picker
