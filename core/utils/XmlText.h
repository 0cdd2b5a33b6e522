#pragma once
// Text that an XML 1.0 file can hold.
#include <wx/string.h>

#include "helvar/helvar_export.h"

namespace Helvar {

// Characters XML 1.0 forbids (U+0000-U+0008, U+000B, U+000C, U+000E-U+001F,
// U+FFFE, U+FFFF, surrogates, beyond U+10FFFF) become U+FFFD, so a stored
// value never makes the whole file unreadable.
// Exported for the API library, whose layout writers use it too.
HELVAR_EXPORT wxString ToXmlText(const wxString& text);

}  // namespace Helvar
