// Filters that match a file's extension whatever its case: the GTK chooser
// compares patterns case-sensitively, and stored filters are upper case.
#include <wx/tokenzr.h>

#include "helvar/dialogs/Prompts.h"

namespace Helvar {

namespace {

wxString EitherCase(const wxString& patterns) {
  wxString out;
  bool inBrackets = false;
  for (const wxUniChar c : patterns) {
    if (inBrackets) {
      inBrackets = c != ']';
      out += c;
      continue;
    }
    if (c == '[') {
      inBrackets = true;
      out += c;
      continue;
    }
    const wxUniChar lower = wxTolower(c), upper = wxToupper(c);
    if (lower == upper) {
      out += c;
    } else {
      out << '[' << lower << upper << ']';
    }
  }
  return out;
}

}  // namespace

wxString CaseInsensitiveWildcard(const wxString& wildcard) {
  if (!wildcard.Contains('|')) return EitherCase(wildcard);
  wxString out;
  // Labels and patterns alternate: label|patterns|label|patterns.
  const wxArrayString parts = wxStringTokenize(wildcard, "|", wxTOKEN_RET_EMPTY_ALL);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '|';
    out += i % 2 ? EitherCase(parts[i]) : parts[i];
  }
  return out;
}

}  // namespace Helvar
