/*
 * Encodes bytes as padded base64 and decodes lenient text, with one template body behind both the
 * UTF-16 and the one-byte overloads. Encoding looks up two characters at a time and pads the tail
 * by hand. Decoding takes clean groups of four quickly and goes character by character around
 * anything else. The size count follows the same skipping and stopping rules as the decoder, so a
 * destination of that size holds the whole result.
 */
#include "src/buffer/base64.h"

#include <array>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Sextet of each character, -1 for characters outside both alphabets.
constexpr std::array<int8_t, 256> MakeSextets() {
  std::array<int8_t, 256> table{};
  // Zero is the sextet of "A", so unused entries need -1 before the alphabet is filled in.
  for (size_t i = 0; i < table.size(); ++i) table[i] = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  table['-'] = 62;
  table['_'] = 63;
  return table;
}
constexpr std::array<int8_t, 256> kSextets = MakeSextets();

// Units from 256 up would index past the table, and none of them belongs to an alphabet.
int Sextet(char16_t c) { return c < 256 ? kSextets[c] : -1; }
int Sextet(uint8_t c) { return kSextets[c]; }

// Bytes that a final group of n sextets (n < 4) stands for.
size_t TailBytes(size_t n) { return n >= 2 ? n - 1 : 0; }

// Two output characters (12 bits of input) per lookup, stored together in
// memory order.
template <typename Char>
struct PairTable {
  Char pairs[4096][2];
  PairTable() {
    for (uint32_t i = 0; i < 4096; ++i) {
      pairs[i][0] = static_cast<Char>(kAlphabet[i >> 6]);
      pairs[i][1] = static_cast<Char>(kAlphabet[i & 63]);
    }
  }
};

template <typename Char>
void Encode(const uint8_t* bytes, size_t size, Char* out) {
  static const PairTable<Char> table;
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    // "Man" is 0x4D616E. The upper 12 bits, 0x4D6, look up "TW" and the lower 12, 0x16E, look up
    // "Fu".
    uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    std::memcpy(out, table.pairs[group >> 12], 2 * sizeof(Char));
    std::memcpy(out + 2, table.pairs[group & 4095], 2 * sizeof(Char));
    out += 4;
  }
  if (i == size) return;
  // One or two bytes are left, placed at the top of the 24 bits with zeros below. A lone 0x4D
  // gives sextets 19 and 16, so "TQ==".
  uint32_t group = uint32_t{bytes[i]} << 16;
  if (i + 1 < size) group |= uint32_t{bytes[i + 1]} << 8;
  out[0] = static_cast<Char>(kAlphabet[group >> 18]);
  out[1] = static_cast<Char>(kAlphabet[(group >> 12) & 63]);
  out[2] = static_cast<Char>(i + 1 < size ? kAlphabet[(group >> 6) & 63] : '=');
  out[3] = static_cast<Char>('=');
}

template <typename Char>
size_t DecodedSize(const Char* text, size_t length) {
  size_t sextets = 0;
  for (size_t i = 0; i < length && text[i] != '='; ++i)
    if (Sextet(text[i]) >= 0) ++sextets;
  // Seven sextets give 3 + 2 = 5 bytes. A single leftover sextet holds only 6 bits and gives none.
  return sextets / 4 * 3 + TailBytes(sextets % 4);
}

template <typename Char>
size_t Decode(const Char* text, size_t length, uint8_t* dest, size_t limit) {
  size_t out = 0;
  size_t i = 0;
  uint32_t group = 0;
  size_t have = 0;
  while (out < limit) {
    // Only at a group boundary: with sextets pending in group, the next four characters would not
    // line up with whole bytes.
    if (have == 0) {
      // Whole groups of clean text, the common case.
      while (i + 4 <= length && out + 3 <= limit) {
        int a = Sextet(text[i]), b = Sextet(text[i + 1]), c = Sextet(text[i + 2]),
            d = Sextet(text[i + 3]);
        // -1 has its sign bit set and OR keeps it, so one test finds a foreign character or "="
        // among the four. Nothing is consumed; the code below takes the group one character at a
        // time.
        if ((a | b | c | d) < 0) break;
        uint32_t whole = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
        dest[out] = static_cast<uint8_t>(whole >> 16);
        dest[out + 1] = static_cast<uint8_t>(whole >> 8);
        dest[out + 2] = static_cast<uint8_t>(whole);
        out += 3;
        i += 4;
      }
    }
    if (i >= length || text[i] == '=') break;
    int sextet = Sextet(text[i++]);
    if (sextet < 0) continue;
    group = (group << 6) | uint32_t(sextet);
    if (++have < 4) continue;
    // The limit may fall inside a group; the bytes that still fit are written and the rest
    // dropped.
    for (int shift = 16; shift >= 0 && out < limit; shift -= 8)
      dest[out++] = static_cast<uint8_t>(group >> shift);
    group = 0;
    have = 0;
  }
  // A final group of two or three sextets carries one or two bytes.
  group <<= 6 * (4 - have);
  // For "TQ" the two sextets, shifted up by 12, give 0x4D0000, and one byte, 0x4D, is written.
  // When no sextet is pending, TailBytes is 0 and nothing happens.
  for (size_t k = 0, shift = 16; k < TailBytes(have) && out < limit; ++k, shift -= 8)
    dest[out++] = static_cast<uint8_t>(group >> shift);
  return out;
}

}  // namespace

// Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters, 0 bytes give 0.
size_t Base64EncodedLength(size_t size) { return (size + 2) / 3 * 4; }

void Base64Encode(const uint8_t* bytes, size_t size, char16_t* out) { Encode(bytes, size, out); }
void Base64Encode(const uint8_t* bytes, size_t size, uint8_t* out) { Encode(bytes, size, out); }

size_t Base64DecodedSize(const char16_t* text, size_t length) { return DecodedSize(text, length); }
size_t Base64DecodedSize(const uint8_t* text, size_t length) { return DecodedSize(text, length); }

size_t Base64Decode(const char16_t* text, size_t length, uint8_t* dest, size_t limit) {
  return Decode(text, length, dest, limit);
}
size_t Base64Decode(const uint8_t* text, size_t length, uint8_t* dest, size_t limit) {
  return Decode(text, length, dest, limit);
}
