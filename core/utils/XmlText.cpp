/*
 * Replaces characters that XML 1.0 cannot hold, scanning first and building a new string only once
 * a forbidden one turns up.
 */
#include "XmlText.h"

namespace Helvar {

namespace {

bool AllowedInXml(wxUniChar::value_type c) {
  // Must come before the range test below, which would refuse these three.
  if (c == 0x9 || c == 0xA || c == 0xD) return true;
  if (c < 0x20) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c == 0xFFFE || c == 0xFFFF) return false;
  return c <= 0x10FFFF;
}

}  // namespace

wxString ToXmlText(const wxString& text) {
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    if (AllowedInXml((*it).GetValue())) continue;
    // Copy only when something must change; most values are clean.
    wxString clean;
    clean.reserve(text.length());
    // Starts again at the first character, one for one, so the length stays the same.
    for (wxString::const_iterator c = text.begin(); c != text.end(); ++c)
      clean += AllowedInXml((*c).GetValue()) ? static_cast<wxUniChar>(*c) : wxUniChar(0xFFFD);
    return clean;
  }
  return text;
}

}  // namespace Helvar
