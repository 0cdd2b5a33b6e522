#include "src/buffer/string_bytes.h"

#include "src/buffer/base64.h"

#include <algorithm>
#include <cstring>

namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Number of leading pairs of text that are both hexadecimal digits.
size_t HexPairs(const char16_t* text, size_t length) {
  size_t pairs = 0;
  for (size_t i = 0; i + 1 < length; i += 2, ++pairs)
    if (HexDigit(text[i]) < 0 || HexDigit(text[i + 1]) < 0) break;
  return pairs;
}

std::string Utf8Of(const char16_t* text, size_t length) {
  std::string utf8;
  cef_string_utf16_to_utf8(text, length, &utf8);
  return utf8;
}

}  // namespace

size_t WriteLowBytes(const char16_t* text, size_t length, uint8_t* dest, size_t limit) {
  size_t n = std::min(length, limit);
  for (size_t i = 0; i < n; ++i) dest[i] = static_cast<uint8_t>(text[i]);
  return n;
}

size_t WriteUcs2(const char16_t* text, size_t length, uint8_t* dest, size_t limit) {
  size_t n = std::min(length * 2, limit);
  size_t units = n / 2;
  for (size_t i = 0; i < units; ++i) {
    dest[2 * i] = static_cast<uint8_t>(text[i]);
    dest[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
  // An odd limit ends with the low byte of the next unit.
  if (n % 2) dest[n - 1] = static_cast<uint8_t>(text[units]);
  return n;
}

size_t WriteUtf8(const char16_t* text, size_t length, uint8_t* dest, size_t limit) {
  std::string utf8 = Utf8Of(text, length);
  size_t n = std::min(utf8.size(), limit);
  if (n > 0) std::memcpy(dest, utf8.data(), n);
  return n;
}

size_t WriteHex(const char16_t* text, size_t length, uint8_t* dest, size_t limit) {
  size_t n = std::min(HexPairs(text, length), limit);
  for (size_t i = 0; i < n; ++i)
    dest[i] = static_cast<uint8_t>(HexDigit(text[2 * i]) << 4 | HexDigit(text[2 * i + 1]));
  return n;
}

size_t WriteEncoded(Encoding encoding, const char16_t* text, size_t length, uint8_t* dest,
                    size_t limit) {
  switch (encoding) {
    case ASCII:
    case BINARY: return WriteLowBytes(text, length, dest, limit);
    case UCS2: return WriteUcs2(text, length, dest, limit);
    case UTF8: return WriteUtf8(text, length, dest, limit);
    case HEX: return WriteHex(text, length, dest, limit);
    case BASE64: return Base64Decode(text, length, dest, limit);
    case BUFFER: return 0;
  }
  return 0;
}

size_t EncodedSize(Encoding encoding, const char16_t* text, size_t length) {
  switch (encoding) {
    case ASCII:
    case BINARY: return length;
    case UCS2: return length * 2;
    case UTF8: return Utf8Of(text, length).size();
    case HEX: return HexPairs(text, length);
    case BASE64: return Base64DecodedSize(text, length);
    case BUFFER: return 0;
  }
  return 0;
}

std::u16string DecodeAscii(const uint8_t* bytes, size_t size) {
  std::u16string text(size, u'\0');
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char16_t>(bytes[i] & 0x7F);
  return text;
}

std::u16string DecodeBinary(const uint8_t* bytes, size_t size) {
  std::u16string text(size, u'\0');
  for (size_t i = 0; i < size; ++i) text[i] = bytes[i];
  return text;
}

std::u16string DecodeUcs2(const uint8_t* bytes, size_t size) {
  std::u16string text(size / 2, u'\0');
  if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
    if (!text.empty()) std::memcpy(&text[0], bytes, text.size() * 2);
    return text;
  }
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return text;
}

std::u16string DecodeUtf8(const uint8_t* bytes, size_t size) {
  std::u16string text;
  cef_string_utf8_to_utf16(reinterpret_cast<const char*>(bytes), size, &text);
  return text;
}

std::u16string DecodeHex(const uint8_t* bytes, size_t size) {
  // Both digits of a byte as one 32-bit word of two UTF-16 units.
  static const struct DigitPairs {
    uint32_t pairs[256];
    DigitPairs() {
      static constexpr char kDigits[] = "0123456789abcdef";
      for (int i = 0; i < 256; ++i) {
        char16_t units[2] = {static_cast<char16_t>(kDigits[i >> 4]), static_cast<char16_t>(kDigits[i & 15])};
        std::memcpy(&pairs[i], units, sizeof(units));
      }
    }
  } table;
  std::u16string text(size * 2, u'\0');
  char16_t* out = size > 0 ? &text[0] : nullptr;
  for (size_t i = 0; i < size; ++i) std::memcpy(out + 2 * i, &table.pairs[bytes[i]], 4);
  return text;
}

std::u16string DecodeBase64(const uint8_t* bytes, size_t size) {
  std::u16string text(Base64EncodedLength(size), u'\0');
  if (size > 0) Base64Encode(bytes, size, &text[0]);
  return text;
}

std::u16string DecodeBytes(Encoding encoding, const uint8_t* bytes, size_t size) {
  switch (encoding) {
    case ASCII: return DecodeAscii(bytes, size);
    case BINARY: return DecodeBinary(bytes, size);
    case UCS2: return DecodeUcs2(bytes, size);
    case HEX: return DecodeHex(bytes, size);
    case BASE64: return DecodeBase64(bytes, size);
    case UTF8:
    case BUFFER: return DecodeUtf8(bytes, size);
  }
  return std::u16string();
}

size_t DecodedLengthBound(Encoding encoding, size_t size) {
  switch (encoding) {
    case UCS2: return size / 2;
    case HEX: return size * 2;
    case BASE64: return Base64EncodedLength(size);
    case ASCII:
    case BINARY:
    case UTF8:
    case BUFFER: return size;
  }
  return size;
}

CefRefPtr<ByteBlock> StringBytes::Encode(Encoding encoding) const {
  const std::u16string& text = text_.ToString16();
  if (encoding == BUFFER || text.empty()) return ByteBlock::Empty();
  if (encoding == UTF8) {
    // One conversion: its result is the size and the bytes.
    std::string utf8 = Utf8Of(text.data(), text.size());
    CefRefPtr<ByteBlock> block = ByteBlock::Allocate(utf8.size(), false);
    if (!block) return ByteBlock::Empty();
    if (!utf8.empty()) std::memcpy(block->data(), utf8.data(), utf8.size());
    return block;
  }
  size_t size = EncodedSize(encoding, text.data(), text.size());
  CefRefPtr<ByteBlock> block = ByteBlock::Allocate(size, false);
  if (!block) return ByteBlock::Empty();
  WriteEncoded(encoding, text.data(), text.size(), block->data(), size);
  return block;
}
