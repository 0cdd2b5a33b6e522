// Text (UTF-16 units, as script strings are) to bytes and back in every
// encoding a page may name.
#pragma once

#include "cef/cef_string.h"
#include "src/buffer/byte_block.h"
#include "src/buffer/encoding.h"

#include <functional>
#include <string>

// Encoders. Each writes the bytes of text in its encoding to dest, at most
// limit bytes (a character cut by the limit keeps its first bytes), and
// answers how many it wrote. Text is UTF-16 units, or (the uint8_t
// overloads) Latin-1 characters one byte each, as script strings that need
// no more hold them; both give the same bytes for the same characters.
//   LowBytes: one byte per unit, its low byte (ASCII and BINARY).
//   Ucs2: two bytes per unit, low byte first.
//   Utf8: the UTF-8 form; a lone surrogate is EF BF BD.
//   Hex: one byte per pair of hexadecimal digits from the start, stopping
//        before the first pair that is not one; an odd last digit is ignored.
//   Base64: see base64.h.
size_t WriteLowBytes(const char16_t* text, size_t length, uint8_t* dest, size_t limit);
size_t WriteUcs2(const char16_t* text, size_t length, uint8_t* dest, size_t limit);
size_t WriteUtf8(const char16_t* text, size_t length, uint8_t* dest, size_t limit);
size_t WriteUtf8(const uint8_t* text, size_t length, uint8_t* dest, size_t limit);
size_t WriteHex(const char16_t* text, size_t length, uint8_t* dest, size_t limit);
// The encoder of encoding (BUFFER writes nothing).
size_t WriteEncoded(Encoding encoding, const char16_t* text, size_t length, uint8_t* dest,
                    size_t limit);
size_t WriteEncoded(Encoding encoding, const uint8_t* text, size_t length, uint8_t* dest,
                    size_t limit);
// How many bytes the encoder of encoding gives for text without a limit.
size_t EncodedSize(Encoding encoding, const char16_t* text, size_t length);
size_t EncodedSize(Encoding encoding, const uint8_t* text, size_t length);
size_t Utf8Size(const char16_t* text, size_t length);
size_t Utf8Size(const uint8_t* text, size_t length);
// Latin-1 text in encoding as a new block, as StringBytes::Encode does.
CefRefPtr<ByteBlock> EncodeLatin1(Encoding encoding, const uint8_t* text, size_t length);
// Puts characters [start, start + count) of a Latin-1 text at out, one byte
// each: long text read a slice at a time instead of copied whole.
using Latin1Reader = std::function<void(size_t start, size_t count, uint8_t* out)>;
// Hexadecimal text of length characters as a new block, as Encode gives it.
CefRefPtr<ByteBlock> EncodeHexInSlices(size_t length, const Latin1Reader& read);

// Decoders, bytes to text:
//   Ascii: each byte masked with 0x7F.  Binary: each byte one character.
//   Ucs2: one character per byte pair, low byte first (an odd last byte is
//         ignored).  Utf8: invalid input gives U+FFFD per maximal subpart.
//   Hex: two lower-case digits per byte.  Base64: padded standard alphabet.
std::u16string DecodeAscii(const uint8_t* bytes, size_t size);
std::u16string DecodeBinary(const uint8_t* bytes, size_t size);
std::u16string DecodeUcs2(const uint8_t* bytes, size_t size);
std::u16string DecodeUtf8(const uint8_t* bytes, size_t size);
std::u16string DecodeHex(const uint8_t* bytes, size_t size);
std::u16string DecodeBase64(const uint8_t* bytes, size_t size);
// HEX and BASE64 text is plain ASCII: these write it one byte a character,
// DecodedLengthBound(encoding, size) of them, to out and answer the count
// (0 for the other encodings).
size_t DecodeToAscii(Encoding encoding, const uint8_t* bytes, size_t size, uint8_t* out);
// The decoder of encoding (BUFFER reads as UTF8).
std::u16string DecodeBytes(Encoding encoding, const uint8_t* bytes, size_t size);
// The most characters the decoder of encoding gives for size bytes.
size_t DecodedLengthBound(Encoding encoding, size_t size);

// One script string on its way to bytes.
class StringBytes {
 public:
  explicit StringBytes(CefString text) : text_(std::move(text)) {}

  // A new block with the text's bytes in encoding; the shared empty block
  // for BUFFER, empty text or when memory is short.
  CefRefPtr<ByteBlock> Encode(Encoding encoding) const;

 private:
  CefString text_;
};
