#pragma once
// Translated format strings that are safe to format: a catalog entry whose
// conversions differ from its msgid's ("%s %s" or "%d" for "%s") would read
// arguments the caller never passed.
#include <wx/string.h>

#include "helvar/api/hlv1api_export.h"

namespace Helvar {

// The translation of `msgid` in `domain` (empty: every loaded catalog)
// when its conversion specifiers, in order, equal the msgid's; the msgid
// itself otherwise, and when nothing translates it.
HLV1API_EXPORT wxString FormatTranslation(const wxString& msgid, const wxString& domain = wxString());

// The conversion specifiers of a printf format in order, each reduced to
// what decides the argument it reads (argument position, "*" widths and
// precisions, length modifier, conversion); "%%" reads nothing.
HLV1API_EXPORT wxString FormatConversions(const wxString& format);

}  // namespace Helvar
