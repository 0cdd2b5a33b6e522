/*
 * Converts script text to bytes and bytes back to text. Templates over the character type serve
 * UTF-16 units and Latin-1 bytes alike; Encoded and Size choose the encoder or its byte count by
 * encoding. Writers stop at a limit and answer how many bytes they wrote. Block builders therefore
 * either count first and then fill, or, for hexadecimal and base64, allocate for the most the text
 * can give and shrink afterwards. Size and Encoded have to agree for each encoding that is counted
 * first, since the count becomes both the block size and the write limit.
 */
#include "src/buffer/string_bytes.h"

#include "src/buffer/base64.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// Value of each hexadecimal digit character, -1 for every other one.
constexpr std::array<int8_t, 256> MakeHexDigits() {
  std::array<int8_t, 256> table{};
  // Zero is a real digit value, so the zero-filled table must be set to -1 before the digits go
  // in.
  for (size_t i = 0; i < table.size(); ++i) table[i] = -1;
  for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    table['a' + i] = static_cast<int8_t>(10 + i);
    table['A' + i] = static_cast<int8_t>(10 + i);
  }
  return table;
}
constexpr std::array<int8_t, 256> kHexDigits = MakeHexDigits();

// The range test keeps 16-bit units from indexing past the table: U+0141 gives -1 and is not
// mistaken for 'A', its low byte.
int HexDigit(uint32_t c) { return c < 256 ? kHexDigits[c] : -1; }

// Number of leading pairs of text that are both hexadecimal digits.
template <typename Char>
size_t HexPairs(const Char* text, size_t length) {
  // Must stop where Hex stops. "4a6" counts 1 because the odd digit has no partner, and "4ag0ff"
  // also counts 1, since nothing after a bad pair is looked at.
  size_t pairs = 0;
  for (size_t i = 0; i + 1 < length; i += 2, ++pairs)
    if (HexDigit(text[i]) < 0 || HexDigit(text[i + 1]) < 0) break;
  return pairs;
}

// Converts the whole text whatever the caller's limit is, so even a short write costs a full
// temporary string.
std::string Utf8Of(const char16_t* text, size_t length) {
  std::string utf8;
  cef_string_utf16_to_utf8(text, length, &utf8);
  return utf8;
}

template <typename Char>
size_t LowBytes(const Char* text, size_t length, uint8_t* dest, size_t limit) {
  size_t n = std::min(length, limit);
  if constexpr (sizeof(Char) == 1) {
    if (n > 0) std::memcpy(dest, text, n);
    return n;
  }
  // The cast drops the high byte of a 16-bit unit: U+0141 is stored as 0x41.
  for (size_t i = 0; i < n; ++i) dest[i] = static_cast<uint8_t>(text[i]);
  return n;
}

template <typename Char>
size_t Ucs2(const Char* text, size_t length, uint8_t* dest, size_t limit) {
  // Here n counts bytes, not units. For "ab" with limit 3, n is 3 and units is 1: the loop writes
  // 61 00 and the odd step below adds 62.
  size_t n = std::min(length * 2, limit);
  size_t units = n / 2;
  for (size_t i = 0; i < units; ++i) {
    dest[2 * i] = static_cast<uint8_t>(text[i]);
    // A Latin-1 character is promoted to int before the shift, so its high byte comes out as 0.
    dest[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
  // An odd limit ends with the low byte of the next unit.
  if (n % 2) dest[n - 1] = static_cast<uint8_t>(text[units]);
  return n;
}

template <typename Char>
size_t Hex(const Char* text, size_t length, uint8_t* dest, size_t limit) {
  const size_t n = std::min(length / 2, limit);
  for (size_t i = 0; i < n; ++i) {
    const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
    // Either digit being -1 makes the OR negative, so one test covers both. The answer is i, the
    // bytes already stored; dest[i] stays untouched.
    if ((high | low) < 0) return i;
    dest[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return n;
}

// Latin-1 characters from 0x80 up take two UTF-8 bytes.
size_t Latin1Utf8Size(const uint8_t* text, size_t length) {
  size_t size = length;
  // The top bit is 1 exactly for 0x80 and up, which adds the second byte without a branch.
  for (size_t i = 0; i < length; ++i) size += text[i] >> 7;
  return size;
}

template <typename Char>
size_t Encoded(Encoding encoding, const Char* text, size_t length, uint8_t* dest, size_t limit) {
  switch (encoding) {
    case ASCII:
    case BINARY: return LowBytes(text, length, dest, limit);
    case UCS2: return Ucs2(text, length, dest, limit);
    // Overload resolution picks the writer: UTF-16 units go through a temporary string, Latin-1
    // characters are written straight to dest.
    case UTF8: return WriteUtf8(text, length, dest, limit);
    case HEX: return Hex(text, length, dest, limit);
    case BASE64: return Base64Decode(text, length, dest, limit);
    case BUFFER: return 0;
  }
  // Reached for a value that matches no enumerator, which the int32_t underlying type can hold.
  return 0;
}

template <typename Char>
size_t Size(Encoding encoding, const Char* text, size_t length) {
  switch (encoding) {
    case ASCII:
    case BINARY: return length;
    case UCS2: return length * 2;
    case UTF8: return Utf8Size(text, length);
    case HEX: return HexPairs(text, length);
    case BASE64: return Base64DecodedSize(text, length);
    case BUFFER: return 0;
  }
  return 0;
}

// A block of the first size bytes of data (malloc memory of room bytes).
CefRefPtr<ByteBlock> AdoptFirst(uint8_t* data, size_t room, size_t size) {
  // Size 0 skips realloc, which might free the memory and leave data dangling. If shrinking fails,
  // the old allocation is still valid and is adopted at its full room.
  if (size > 0 && size < room) {
    if (void* cut = std::realloc(data, size)) data = static_cast<uint8_t*>(cut);
  }
  return ByteBlock::Adopt(data, size);
}

// The bytes of text in encoding as a new block; the shared empty block
// when there are none or memory is short.
template <typename Char>
CefRefPtr<ByteBlock> NewEncodedBlock(Encoding encoding, const Char* text, size_t length) {
  // Room for hexadecimal is one byte per pair, so 7 characters need 3. For base64 the added 3
  // covers an unfinished last group: 10 characters get 10 / 4 * 3 + 3 = 9 bytes, although they
  // decode to at most 7.
  if (encoding == BASE64 || encoding == HEX) {
    // Decoded once into room for the most the text can give, then cut to
    // size: counting the bytes first would read the text twice.
    const size_t room = encoding == HEX ? length / 2 : length / 4 * 3 + 3;
    // Hexadecimal text of fewer than two characters ends here; base64 room is at least 3.
    if (room == 0) return ByteBlock::Empty();
    auto* data = static_cast<uint8_t*>(std::malloc(room));
    if (!data) return ByteBlock::Empty();
    return AdoptFirst(data, room, WriteEncoded(encoding, text, length, data, room));
  }
  // UTF-16 text bound for UTF8 does not come this way, as StringBytes::Encode handles it itself;
  // the sizes left to count need no conversion.
  size_t size = EncodedSize(encoding, text, length);
  CefRefPtr<ByteBlock> block = ByteBlock::Allocate(size, false);
  if (!block) return ByteBlock::Empty();
  WriteEncoded(encoding, text, length, block->data(), size);
  return block;
}

// Two lower-case hexadecimal digits per byte.
template <typename Char>
void HexDigits(const uint8_t* bytes, size_t size, Char* out) {
  // Both digits of a byte stored together in memory order.
  static const struct DigitPairs {
    // Being a static inside a template, the table exists once per Char type and is filled on the
    // first call.
    Char pairs[256][2];
    DigitPairs() {
      static constexpr char kDigits[] = "0123456789abcdef";
      for (int i = 0; i < 256; ++i) {
        pairs[i][0] = static_cast<Char>(kDigits[i >> 4]);
        pairs[i][1] = static_cast<Char>(kDigits[i & 15]);
      }
    }
  } table;
  // Byte 0x4A copies pairs[0x4A], the characters '4' and 'a'. The caller provides room for 2 *
  // size characters.
  for (size_t i = 0; i < size; ++i) std::memcpy(out + 2 * i, table.pairs[bytes[i]], 2 * sizeof(Char));
}

}  // namespace

// Runs a full conversion just to measure it, so asking for the size and then writing converts
// twice.
size_t Utf8Size(const char16_t* text, size_t length) { return Utf8Of(text, length).size(); }
size_t Utf8Size(const uint8_t* text, size_t length) { return Latin1Utf8Size(text, length); }

size_t WriteLowBytes(const char16_t* text, size_t length, uint8_t* dest, size_t limit) {
  return LowBytes(text, length, dest, limit);
}

size_t WriteUcs2(const char16_t* text, size_t length, uint8_t* dest, size_t limit) {
  return Ucs2(text, length, dest, limit);
}

size_t WriteUtf8(const char16_t* text, size_t length, uint8_t* dest, size_t limit) {
  std::string utf8 = Utf8Of(text, length);
  size_t n = std::min(utf8.size(), limit);
  if (n > 0) std::memcpy(dest, utf8.data(), n);
  return n;
}

size_t WriteUtf8(const uint8_t* text, size_t length, uint8_t* dest, size_t limit) {
  size_t out = 0;
  // Each pass needs room for one byte; the continuation byte is checked separately. 0xE9 becomes
  // C3 A9, or C3 alone when the limit falls between them.
  for (size_t i = 0; i < length && out < limit; ++i) {
    const uint8_t c = text[i];
    if (c < 0x80) {
      dest[out++] = c;
      continue;
    }
    dest[out++] = static_cast<uint8_t>(0xC0 | c >> 6);
    if (out < limit) dest[out++] = static_cast<uint8_t>(0x80 | (c & 0x3F));
  }
  return out;
}

size_t WriteHex(const char16_t* text, size_t length, uint8_t* dest, size_t limit) {
  return Hex(text, length, dest, limit);
}

size_t WriteEncoded(Encoding encoding, const char16_t* text, size_t length, uint8_t* dest,
                    size_t limit) {
  return Encoded(encoding, text, length, dest, limit);
}

size_t WriteEncoded(Encoding encoding, const uint8_t* text, size_t length, uint8_t* dest,
                    size_t limit) {
  return Encoded(encoding, text, length, dest, limit);
}

size_t EncodedSize(Encoding encoding, const char16_t* text, size_t length) {
  return Size(encoding, text, length);
}

size_t EncodedSize(Encoding encoding, const uint8_t* text, size_t length) {
  return Size(encoding, text, length);
}

CefRefPtr<ByteBlock> EncodeHexInSlices(size_t length, const Latin1Reader& read) {
  const size_t room = length / 2;
  if (room == 0) return ByteBlock::Empty();
  auto* data = static_cast<uint8_t*>(std::malloc(room));
  if (!data) return ByteBlock::Empty();
  // The slice size also has to stay small enough for the stack, where the buffer lives.
  constexpr size_t kSlice = 16 * 1024;  // characters; even, so pairs never straddle
  uint8_t slice[kSlice];
  size_t size = 0;
  // Stops when fewer than two characters remain: with length 16385 the second slice would hold a
  // lone digit, so it is not read.
  for (size_t start = 0; start + 2 <= length; start += kSlice) {
    const size_t count = std::min(kSlice, length - start) & ~size_t{1};
    read(start, count, slice);
    // Appending at data + size leaves no gap, because a later slice is reached only if the earlier
    // ones decoded in full.
    const size_t pairs = Hex(slice, count, data + size, count / 2);
    size += pairs;
    // A short count means a bad pair, which ends the result just as it would in one pass over the
    // whole text.
    if (pairs < count / 2) break;
  }
  return AdoptFirst(data, room, size);
}

CefRefPtr<ByteBlock> EncodeLatin1(Encoding encoding, const uint8_t* text, size_t length) {
  if (encoding == BUFFER || length == 0) return ByteBlock::Empty();
  return NewEncodedBlock(encoding, text, length);
}

std::u16string DecodeAscii(const uint8_t* bytes, size_t size) {
  std::u16string text(size, u'\0');
  // Encoding as ASCII does not mask, so the way back can differ: byte 0xC1 reads as 'A'.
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
  // On a little-endian machine the bytes already have the layout of char16_t. Copying them, rather
  // than casting the pointer, also works when bytes is not aligned for 16-bit reads.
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
  std::u16string text(size * 2, u'\0');
  if (size > 0) HexDigits(bytes, size, &text[0]);
  return text;
}

std::u16string DecodeBase64(const uint8_t* bytes, size_t size) {
  std::u16string text(Base64EncodedLength(size), u'\0');
  if (size > 0) Base64Encode(bytes, size, &text[0]);
  return text;
}

// There is no limit argument, so out must already have the full room: 3 bytes need 6 characters as
// HEX and 4 as BASE64.
size_t DecodeToAscii(Encoding encoding, const uint8_t* bytes, size_t size, uint8_t* out) {
  if (encoding == HEX) {
    HexDigits(bytes, size, out);
    return size * 2;
  }
  if (encoding == BASE64) {
    Base64Encode(bytes, size, out);
    return Base64EncodedLength(size);
  }
  return 0;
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
    // One unit per byte is enough for UTF8 too: a four-byte sequence gives two units, shorter ones
    // give one, and an invalid byte gives at most one U+FFFD.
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
  return NewEncodedBlock(encoding, text.data(), text.size());
}
