/*
 * Walks a format once from left to right, copying plain text and splitting each conversion into
 * its head, its length modifiers and its letter. String, character and pointer conversions are
 * rebuilt from these pieces, while others are copied from their source span.
 */
#include "WideFormat.h"

#include <cwchar>

namespace Helvar {

namespace {

static_assert(sizeof(void*) == sizeof(unsigned long), "%p is printed as an unsigned long");

bool IsFlag(wchar_t c) { return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0' || c == L'\''; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsLength(wchar_t c) {
  return c == L'h' || c == L'w' || c == L'l' || c == L'L' || c == L'q' || c == L'j' || c == L'z' || c == L't';
}

}  // namespace

void RewriteWideFormat(const wchar_t* format, std::wstring& out) {
  out.clear();
  if (!format) return;
  const wchar_t* p = format;
  while (*p) {
    if (*p != L'%') {
      out.push_back(*p++);
      continue;
    }
    // One conversion: %[argument$][flags][width][.precision][length]conversion.
    const wchar_t* start = p++;
    while (IsDigit(*p) || *p == L'$') ++p;
    while (IsFlag(*p)) ++p;
    while (IsDigit(*p) || *p == L'*' || *p == L'$') ++p;
    if (*p == L'.') {
      ++p;
      while (IsDigit(*p) || *p == L'*' || *p == L'$') ++p;
    }
    const wchar_t* length = p;
    while (IsLength(*p)) ++p;
    const std::wstring modifiers(length, p);
    const wchar_t conversion = *p;
    if (!conversion) {  // a lone '%' at the end: keep the text as written
      out.append(start, p);
      break;
    }
    ++p;
    // For "%-10.3ls" the head is "%-10.3", the modifiers are "l" and the conversion is 's'.
    const std::wstring head(start, length);  // '%' with flags, width and precision
    switch (conversion) {
      case L's':
      case L'c':
        if (modifiers.empty() || modifiers == L"l" || modifiers == L"w") {
          out += head + L'l' + conversion;
        } else if (modifiers == L"h") {
          out += head + conversion;
        } else {
          // Modifiers such as ll fit neither the wide nor the narrow case, so the conversion stays
          // as written.
          out.append(start, p);
        }
        break;
      case L'S':
      case L'C':
        out += head + static_cast<wchar_t>(conversion == L'S' ? L's' : L'c');
        break;
      case L'p':
        // The head is not used, so %#p gives the same 16 digits as %p.
        out += L"%016lX";
        break;
      default:
        // "%%" also ends here, with '%' as its conversion letter, and keeps both characters.
        out.append(start, p);
        break;
    }
  }
}

}  // namespace Helvar
