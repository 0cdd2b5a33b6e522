// Base64 for buffers: padded standard output; lenient input as pages expect
// it (white space and any other foreign character skipped, the URL-safe
// "-" and "_" accepted, decoding stops at the first "=", padding optional).
//
// Text comes as UTF-16 units or, for script strings that hold only Latin-1
// characters, as one byte per character; both give the same answers.
#pragma once

#include <cstddef>
#include <cstdint>

// Characters in the base64 text of size bytes.
size_t Base64EncodedLength(size_t size);
// Writes Base64EncodedLength(size) characters to out.
void Base64Encode(const uint8_t* bytes, size_t size, char16_t* out);
void Base64Encode(const uint8_t* bytes, size_t size, uint8_t* out);

// Bytes the lenient decoding of text gives.
size_t Base64DecodedSize(const char16_t* text, size_t length);
size_t Base64DecodedSize(const uint8_t* text, size_t length);
// Decodes text leniently into dest, at most limit bytes; answers the count.
size_t Base64Decode(const char16_t* text, size_t length, uint8_t* dest, size_t limit);
size_t Base64Decode(const uint8_t* text, size_t length, uint8_t* dest, size_t limit);
