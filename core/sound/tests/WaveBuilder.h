#pragma once
// Builds RIFF/WAVE files byte by byte, so tests can write exactly the chunk
// layouts they mean (odd chunks, chunks before "fmt ", lying lengths).
#include <cstdint>
#include <fstream>
#include <string>

namespace Helvar::test {

inline std::string Le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return out;
}

// A chunk with its pad byte after an odd body; `length` overrides the
// stated length.
inline std::string Chunk(const std::string& id, const std::string& body, std::int64_t length = -1) {
  std::string out = id + Le(length < 0 ? static_cast<std::uint32_t>(body.size()) : static_cast<std::uint32_t>(length), 4) + body;
  if (body.size() % 2) out.push_back('\0');
  return out;
}

// The 16 bytes every format chunk starts with.
inline std::string FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  const std::uint32_t align = channels * ((bits + 7) / 8);
  return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2);
}

// A 40-byte extensible format chunk body whose sub-format is `subTag`.
inline std::string ExtensibleBody(std::uint16_t subTag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  static const char kTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
  return FormatBody(0xFFFE, channels, rate, bits) + Le(22, 2) + Le(bits, 2) + Le(3, 4) + Le(subTag, 2) +
         std::string(kTail, 14);
}

inline std::string Riff(const std::string& chunks) { return "RIFF" + Le(static_cast<std::uint32_t>(chunks.size() + 4), 4) + "WAVE" + chunks; }

// `bytes` of a recognisable pattern (no run of silence).
inline std::string Pattern(std::size_t bytes) {
  std::string out(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return out;
}

// Whether `played` is `samples` followed by nothing but `silence` bytes, as
// a player that fills up its last period records them.
inline bool IsPaddedWithSilence(const std::string& played, const std::string& samples, char silence) {
  return played.size() >= samples.size() && played.compare(0, samples.size(), samples) == 0 &&
         played.find_first_not_of(silence, samples.size()) == std::string::npos;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace Helvar::test
