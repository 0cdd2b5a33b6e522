/*
 * Looks a text up in a translation domain and copies the result out through the caller-buffer
 * protocol.
 */
#include <wx/translation.h>

#include "flat/TextBuffer.h"
#include "helvar/api/Hlv1API.h"

std::uint32_t Hlv1Translation(const wchar_t* domain, const wchar_t* id, std::uint32_t size, wchar_t* buffer) {
  // The id is its own fallback when no translation is found.
  wxString text(id ? id : L"");
  if (wxTranslations* translations = wxTranslations::Get()) {
    if (const wxString* found = translations->GetTranslatedString(text, wxString(domain ? domain : L""))) {
      text = *found;
    }
  }
  return Helvar::CopyToBuffer(text.wc_str(), text.length(), size, buffer);
}
