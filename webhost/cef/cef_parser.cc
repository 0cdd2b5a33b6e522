/*
 * Splits URLs into parts, undoes percent escapes under a rule mask, and converts bytes to and from
 * base64. The functions share no state and can be called in any order. The URL splitter cuts
 * pieces off a shrinking remainder, while the escape decoder builds two parallel results and
 * returns one of them. The two functions that answer true or false empty their output first, so a
 * failure leaves nothing stale in it.
 */
#include "cef/cef_parser.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The range test comes before isalpha and isdigit because their argument must fit an unsigned
// char.
bool IsSchemeChar(char16_t c, bool first) {
  if (c < 0x80 && std::isalpha(static_cast<int>(c))) return true;
  return !first && c < 0x80 && (std::isdigit(static_cast<int>(c)) || c == '+' || c == '-' || c == '.');
}

int HexValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Refusing control bytes first also keeps 0 away from strchr, which would match it against the
// string's terminator.
bool MayUnescape(unsigned char byte, int rule) {
  if (byte < 0x20 || byte == 0x7F) return false;
  if (byte == ' ') return (rule & UU_SPACES) != 0;
  if (std::strchr("#$%&+,/:;=?@\\", byte)) return (rule & UU_URL_SPECIAL_CHARS) != 0;
  // Bytes from 0x80 up end here too. With UU_NONE, or with only the plus flag set, no escape is
  // decoded.
  return (rule & (UU_NORMAL | UU_SPACES | UU_URL_SPECIAL_CHARS)) != 0;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

bool CefParseURL(const CefString& url, CefURLParts& parts) {
  parts = CefURLParts();
  const std::u16string& text = url.ToString16();
  size_t colon = text.find(u':');
  if (colon == 0 || colon == std::u16string::npos) return false;
  for (size_t i = 0; i < colon; ++i)
    if (!IsSchemeChar(text[i], i == 0)) return false;
  std::u16string scheme = text.substr(0, colon);
  for (char16_t& c : scheme)
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  parts.spec = url;
  parts.scheme = scheme;

  std::u16string rest = text.substr(colon + 1);
  // The fragment goes first because it may itself contain '?' or '/'; the query goes next because
  // it may contain '/'. The fragment survives only in spec.
  size_t fragment = rest.find(u'#');
  if (fragment != std::u16string::npos) rest.resize(fragment);
  size_t question = rest.find(u'?');
  if (question != std::u16string::npos) {
    parts.query = rest.substr(question + 1);
    rest.resize(question);
  }
  if (rest.compare(0, 2, u"//") == 0) {
    size_t path_start = rest.find(u'/', 2);
    std::u16string authority = rest.substr(2, path_start == std::u16string::npos ? std::u16string::npos : path_start - 2);
    rest = path_start == std::u16string::npos ? u"/" : rest.substr(path_start);
    // The last '@' ends the user info and the first ':' inside it ends the name, so a password may
    // hold both characters.
    size_t at = authority.rfind(u'@');
    if (at != std::u16string::npos) {
      std::u16string user_info = authority.substr(0, at);
      authority = authority.substr(at + 1);
      size_t split = user_info.find(u':');
      parts.username = user_info.substr(0, split);
      if (split != std::u16string::npos) parts.password = user_info.substr(split + 1);
    }
    size_t port = authority.rfind(u':');
    // A ']' after the last colon means that colon is inside an IPv6 literal: "[::1]" has no port,
    // "[::1]:80" has port 80.
    if (port != std::u16string::npos && authority.find(u']', port) == std::u16string::npos) {
      parts.port = authority.substr(port + 1);
      authority.resize(port);
    }
    parts.host = authority;
    parts.origin = scheme + u"://" + authority + (parts.port.empty() ? u"" : u":" + parts.port.ToString16()) + u"/";
  }
  parts.path = rest;
  return true;
}

CefString CefURIDecode(const CefString& text, bool convert_to_utf8, cef_uri_unescape_rule_t rule) {
  const std::u16string& in = text.ToString16();
  // Decoded bytes, with every character that was not an escape kept as is
  // (as UTF-8 when the result is read as UTF-8).
  std::string bytes;
  std::u16string direct;
  for (size_t i = 0; i < in.size(); ++i) {
    char16_t c = in[i];
    int high = (c == '%' && i + 2 < in.size()) ? HexValue(in[i + 1]) : -1;
    int low = high >= 0 ? HexValue(in[i + 2]) : -1;
    // A refused or malformed escape falls through and only its '%' is copied, so the digits follow
    // as plain text. Decoded output is not scanned again: "%2541" with UU_URL_SPECIAL_CHARS gives
    // "%41".
    if (high >= 0 && low >= 0 && MayUnescape(static_cast<unsigned char>(high * 16 + low), rule)) {
      bytes.push_back(static_cast<char>(high * 16 + low));
      direct.push_back(static_cast<char16_t>(high * 16 + low));
      i += 2;
      continue;
    }
    if (c == '+' && (rule & UU_REPLACE_PLUS_WITH_SPACE)) c = u' ';
    // A surrogate pair goes over as one character.
    size_t units = (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size()) ? 2 : 1;
    std::u16string piece = units == 2 ? in.substr(i, 2) : std::u16string(1, c);
    std::string utf8;
    cef_string_utf16_to_utf8(piece.data(), piece.size(), &utf8);
    bytes += utf8;
    direct += piece;
    i += units - 1;
  }
  if (!convert_to_utf8) return CefString(direct);
  std::u16string decoded;
  // Conversion waits until the end because one character can span several escapes: "%C3%A9" is a
  // single U+00E9 here, but two characters in direct.
  cef_string_utf8_to_utf16(bytes.data(), bytes.size(), &decoded);
  return CefString(decoded);
}

CefString CefBase64Encode(const void* data, size_t data_size) {
  const auto* in = static_cast<const unsigned char*>(data);
  std::string out;
  out.reserve((data_size + 2) / 3 * 4);
  // Each round packs up to three bytes into 24 bits and emits four characters. The two bytes "Ma"
  // make 0x4D6100, indices 19, 22 and 4, so "TWE=".
  for (size_t i = 0; i < data_size; i += 3) {
    uint32_t chunk = in[i] << 16;
    if (i + 1 < data_size) chunk |= in[i + 1] << 8;
    if (i + 2 < data_size) chunk |= in[i + 2];
    out.push_back(kBase64[(chunk >> 18) & 63]);
    out.push_back(kBase64[(chunk >> 12) & 63]);
    out.push_back(i + 1 < data_size ? kBase64[(chunk >> 6) & 63] : '=');
    out.push_back(i + 2 < data_size ? kBase64[chunk & 63] : '=');
  }
  return CefString(out);
}

bool CefBase64Decode(const CefString& data, std::vector<uint8_t>& out) {
  out.clear();
  const std::u16string& in = data.ToString16();
  if (in.size() % 4 != 0) return false;
  uint32_t chunk = 0;
  int bits = 0;
  size_t padding = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    char16_t c = in[i];
    if (c == '=') {
      // Only as the last one or two characters.
      if (i + 2 < in.size() || (i + 1 < in.size() && in[i + 1] != '=')) return out.clear(), false;
      ++padding;
      continue;
    }
    // Zero is excluded because strchr would find the terminator, and larger units because the cast
    // to char could turn them into a valid letter.
    const char* found = c < 0x80 && c != 0 ? std::strchr(kBase64, static_cast<char>(c)) : nullptr;
    if (!found || padding) return out.clear(), false;
    chunk = (chunk << 6) | static_cast<uint32_t>(found - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Older bits stay in chunk above the wanted eight; the cast drops them. bits runs 6, 4, 2, 0
      // over each group of four characters.
      out.push_back(static_cast<uint8_t>(chunk >> bits));
    }
  }
  return true;
}
