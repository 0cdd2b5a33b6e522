/*
 * Percent-encodes bytes with one shared loop, whose `keep` test decides which bytes stay as they
 * are.
 */
#include "network/UrlText.h"

namespace Helvar {
namespace Network {

namespace {
const char HEX[] = "0123456789ABCDEF";

bool IsLetterOrDigit(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

template <typename Keep>
std::string Encode(const char* bytes, std::size_t length, Keep keep) {
  std::string out;
  // Worst case: each byte grows to three characters.
  out.reserve(length * 3);
  for (std::size_t i = 0; i < length; ++i) {
    // Plain char may be signed, and a negative value would index outside HEX. Byte 0xE9 gives
    // digits 14 and 9, so "%E9".
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (keep(byte)) {
      out += static_cast<char>(byte);
    } else {
      out += '%';
      out += HEX[byte >> 4];
      out += HEX[byte & 0xF];
    }
  }
  return out;
}
}  // namespace

std::string EscapeBytes(const std::string& bytes) { return Encode(bytes.data(), bytes.size(), IsLetterOrDigit); }

// '%' is kept, so existing escapes are not encoded twice: "a b%20c" becomes "a%20b%20c". Null
// gives an empty string.
std::string EncodeUrl(const char* url) {
  std::string text(url ? url : "");
  return Encode(text.data(), text.size(), [](unsigned char byte) { return byte > 0x20 && byte < 0x7F; });
}

}  // namespace Network
}  // namespace Helvar
