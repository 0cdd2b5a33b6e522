#include "helvar/api/FormatTranslation.h"

#include <wx/translation.h>

namespace Helvar {
namespace {

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

bool IsFlag(wxUniChar c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\''; }

bool IsLengthModifier(wxUniChar c) {
  return c == 'h' || c == 'l' || c == 'L' || c == 'q' || c == 'j' || c == 'z' || c == 't' || c == 'I';
}

// Reads an optional "n$" at `i`; appends it to `out`.
void ReadPosition(const wxString& format, std::size_t& i, wxString& out) {
  std::size_t j = i;
  while (j < format.length() && IsDigit(format[j])) ++j;
  if (j > i && j < format.length() && format[j] == '$') {
    out += format.substr(i, j - i + 1);
    i = j + 1;
  }
}

// A width or precision: "*" (with its own optional position) reads an
// argument and is kept; digits read none and are dropped.
void ReadNumber(const wxString& format, std::size_t& i, wxString& out) {
  if (i < format.length() && format[i] == '*') {
    out += '*';
    ++i;
    ReadPosition(format, i, out);
    return;
  }
  while (i < format.length() && IsDigit(format[i])) ++i;
}

}  // namespace

wxString FormatConversions(const wxString& format) {
  wxString conversions;
  const std::size_t n = format.length();
  for (std::size_t i = 0; i < n; ++i) {
    if (format[i] != '%') continue;
    ++i;
    if (i >= n) {
      conversions += "%!";  // a lone "%" at the end
      break;
    }
    if (format[i] == '%') continue;
    wxString spec = "%";
    ReadPosition(format, i, spec);
    while (i < n && IsFlag(format[i])) ++i;
    ReadNumber(format, i, spec);
    if (i < n && format[i] == '.') ReadNumber(format, ++i, spec);
    while (i < n && IsLengthModifier(format[i])) spec += format[i++];
    if (i < n) spec += format[i];
    conversions += spec;
  }
  return conversions;
}

wxString FormatTranslation(const wxString& msgid, const wxString& domain) {
  const wxTranslations* translations = wxTranslations::Get();
  const wxString* found = translations ? translations->GetTranslatedString(msgid, domain) : nullptr;
  if (!found || FormatConversions(*found) != FormatConversions(msgid)) return msgid;
  return *found;
}

}  // namespace Helvar
