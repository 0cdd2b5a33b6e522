// Text of the browser-engine layer: UTF-16, as script strings are, with
// UTF-8 conversions for every C run-time and libuv call.
#pragma once

#include <cstddef>
#include <string>

// UTF-8 to UTF-16. Invalid input is replaced, one U+FFFD per maximal subpart
// of an ill-formed sequence (so a truncated sequence costs one replacement).
// Answers false when anything was replaced.
bool cef_string_utf8_to_utf16(const char* src, size_t src_len, std::u16string* output);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD (EF BF BD). Answers false
// when anything was replaced.
bool cef_string_utf16_to_utf8(const char16_t* src, size_t src_len, std::string* output);

class CefString {
 public:
  CefString() = default;
  CefString(const char* utf8) { FromString(utf8 ? std::string(utf8) : std::string()); }
  CefString(const std::string& utf8) { FromString(utf8); }
  CefString(const char16_t* utf16) : text_(utf16 ? utf16 : u"") {}
  CefString(std::u16string utf16) : text_(std::move(utf16)) {}

  void FromString(const std::string& utf8) {
    cef_string_utf8_to_utf16(utf8.data(), utf8.size(), &text_);
  }
  std::string ToString() const {
    std::string utf8;
    cef_string_utf16_to_utf8(text_.data(), text_.size(), &utf8);
    return utf8;
  }
  const std::u16string& ToString16() const { return text_; }

  const char16_t* c_str() const { return text_.c_str(); }
  size_t length() const { return text_.length(); }
  bool empty() const { return text_.empty(); }
  void clear() { text_.clear(); }

  friend bool operator==(const CefString& a, const CefString& b) { return a.text_ == b.text_; }
  friend bool operator!=(const CefString& a, const CefString& b) { return a.text_ != b.text_; }
  friend bool operator<(const CefString& a, const CefString& b) { return a.text_ < b.text_; }

 private:
  std::u16string text_;
};
