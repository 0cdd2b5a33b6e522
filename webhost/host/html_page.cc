/*
 * Scans an HTML string once, left to right, and collects the first title and the scripts with a
 * JavaScript type, in document order. ParseHtmlPage drives the scan and builds no tree: it jumps
 * from one "<" to the next and skips comments and other tags. Titles pass through reference
 * decoding and then whitespace collapsing, script tags through attribute parsing and a type check.
 * The helpers share no mutable state.
 */
#include "host/html_page.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 0x7F can be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

size_t FindNoCase(const std::string& haystack, const std::string& needle, size_t from) {
  // Clamping from keeps the start iterator within the string; a start past the end finds nothing.
  auto it = std::search(haystack.begin() + std::min(from, haystack.size()), haystack.end(),
                        needle.begin(), needle.end(), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                        });
  return it == haystack.end() ? std::string::npos : static_cast<size_t>(it - haystack.begin());
}

void AppendUtf8(unsigned long c, std::string* out) {
  // Zero, surrogates and values beyond Unicode become U+FFFD, so the branches below see only
  // encodable code points. For example, 0x20AC takes the three-byte branch and gives E2 82 AC.
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes the common named references and numeric ones.
std::string DecodeReferences(const std::string& text) {
  static const std::map<std::string, const char*> named = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string::npos;
    // The limit leaves at most nine characters between "&" and ";", enough for "#x10FFFF", and
    // stops a stray ampersand from pairing with a distant semicolon.
    if (semicolon != std::string::npos && semicolon - i <= 10) {
      std::string name = text.substr(i + 1, semicolon - i - 1);
      if (name.size() > 1 && name[0] == '#') {
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string digits = name.substr(hex ? 2 : 1);
        char* end = nullptr;
        unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // Digits must exist and be consumed whole, so "&#x;" and "&#12z;" stay as literal text.
        if (!digits.empty() && *end == '\0') {
          AppendUtf8(code, &out);
          i = semicolon;
          continue;
        }
      } else if (auto found = named.find(name); found != named.end()) {
        out += found->second;
        i = semicolon;
        continue;
      }
    }
    // Unmatched ampersands are copied like other characters. Decoded output is not scanned again,
    // so "&amp;lt;" yields "&lt;".
    out.push_back(text[i]);
  }
  return out;
}

std::string CollapseWhitespace(const std::string& text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      // A space is only remembered here and written before the next visible character, which drops
      // leading and trailing whitespace.
      space = !out.empty();
    } else {
      if (space) out.push_back(' ');
      space = false;
      out.push_back(c);
    }
  }
  return out;
}

// Attributes of a start tag's inside (after the name, before ">").
std::map<std::string, std::string> ParseAttributes(const std::string& tag) {
  std::map<std::string, std::string> attributes;
  size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && (std::isspace(static_cast<unsigned char>(tag[i])) || tag[i] == '/')) ++i;
    size_t name_start = i;
    while (i < tag.size() && !std::isspace(static_cast<unsigned char>(tag[i])) && tag[i] != '=' &&
           tag[i] != '/')
      ++i;
    std::string name = Lower(tag.substr(name_start, i - name_start));
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    std::string value;
    if (i < tag.size() && tag[i] == '=') {
      ++i;
      while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
      if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
        char quote = tag[i++];
        size_t end = tag.find(quote, i);
        if (end == std::string::npos) end = tag.size();
        value = tag.substr(i, end - i);
        // With an unclosed quote this lands one past the end, so the loops test i < tag.size()
        // before reading.
        i = end + 1;
      } else {
        size_t start = i;
        while (i < tag.size() && !std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        value = tag.substr(start, i - start);
      }
    }
    // The first of duplicate attributes wins, and one without a value is stored as an empty
    // string.
    if (!name.empty() && !attributes.count(name)) attributes[name] = DecodeReferences(value);
  }
  return attributes;
}

bool IsScriptType(std::string type) {
  type = Lower(CollapseWhitespace(type));
  return type.empty() || type == "text/javascript" || type == "application/javascript" ||
         type == "application/ecmascript" || type == "text/ecmascript";
}

// Checks that a tag name stops here, so "<titlebar" is not taken for "<title".
bool NameEndsAt(const std::string& html, size_t at) {
  return at >= html.size() || std::isspace(static_cast<unsigned char>(html[at])) ||
         html[at] == '>' || html[at] == '/';
}

}  // namespace

HtmlPage ParseHtmlPage(const std::string& html) {
  HtmlPage page;
  bool have_title = false;
  size_t i = 0;
  while ((i = html.find('<', i)) != std::string::npos) {
    if (html.compare(i, 4, "<!--") == 0) {
      size_t end = html.find("-->", i + 4);
      i = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    size_t tag_end = html.find('>', i);
    if (tag_end == std::string::npos) break;
    if (FindNoCase(html, "<title", i) == i && NameEndsAt(html, i + 6)) {
      size_t close = FindNoCase(html, "</title", tag_end);
      if (close == std::string::npos) close = html.size();
      // Only the first title counts, even if it is empty; later ones are still skipped over.
      if (!have_title) {
        page.title = CollapseWhitespace(DecodeReferences(html.substr(tag_end + 1, close - tag_end - 1)));
        have_title = true;
      }
      // Resuming at the closing tag keeps any "<" in the content from being read as markup. The
      // end tag is then passed as an ordinary tag.
      i = close;
      continue;
    }
    if (FindNoCase(html, "<script", i) == i && NameEndsAt(html, i + 7)) {
      std::map<std::string, std::string> attributes =
          ParseAttributes(html.substr(i + 7, tag_end - i - 7));
      size_t close = FindNoCase(html, "</script", tag_end);
      if (close == std::string::npos) close = html.size();
      // A missing type reads as empty and counts as JavaScript. Other types, such as "module", are
      // dropped, but their bodies are still skipped below.
      if (IsScriptType(attributes["type"])) {
        HtmlScript script;
        // The presence of src decides, even when its value is empty, and any inline body is then
        // ignored.
        if (attributes.count("src")) {
          script.external = true;
          script.src = attributes["src"];
        } else {
          script.code = html.substr(tag_end + 1, close - tag_end - 1);
          // Counts the newlines before the start tag's ">", so the line is zero-based: a tag
          // ending on the first line gives 0.
          script.line = static_cast<int>(std::count(html.begin(), html.begin() + tag_end, '\n'));
        }
        page.scripts.push_back(std::move(script));
      }
      i = close;
      continue;
    }
    i = tag_end + 1;
  }
  return page;
}
