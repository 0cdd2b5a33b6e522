// URL and text helpers of the browser-engine layer.
#pragma once

#include "cef/cef_string.h"

#include <cstdint>
#include <vector>

struct CefURLParts {
  CefString spec;  // the whole URL
  CefString scheme;
  CefString username;
  CefString password;
  CefString host;
  CefString port;
  CefString origin;
  CefString path;
  CefString query;
};

// Splits an absolute URL ("scheme:" then, for hierarchical schemes,
// "//authority", the path, "?query" and "#fragment"). False when url has no
// valid scheme.
bool CefParseURL(const CefString& url, CefURLParts& parts);

enum cef_uri_unescape_rule_t {
  UU_NONE = 0,
  // Every escape except a space, the URL's special characters and controls.
  UU_NORMAL = 1 << 0,
  // UU_NORMAL plus "%20" to a space.
  UU_SPACES = 1 << 1,
  // UU_NORMAL plus the special characters # $ % & + , / : ; = ? @ and \.
  UU_URL_SPECIAL_CHARS = 1 << 2,
  UU_REPLACE_PLUS_WITH_SPACE = 1 << 4,
};
typedef cef_uri_unescape_rule_t CefURIUnescapeRule;

// Percent-decodes text by rule; %00-%1F and %7F are never decoded, so a
// decoded path cannot hold a control character. With convert_to_utf8 the
// decoded bytes are read as UTF-8 (invalid bytes become U+FFFD); otherwise
// each byte is one character.
CefString CefURIDecode(const CefString& text, bool convert_to_utf8, cef_uri_unescape_rule_t rule);

CefString CefBase64Encode(const void* data, size_t data_size);
// Standard alphabet with padding; answers false (and clears out) on input
// that is not valid base64.
bool CefBase64Decode(const CefString& data, std::vector<uint8_t>& out);
