#pragma once
// A constant empty string for callers that must return a string reference.
#include <wx/string.h>

#include "helvar/helvar_export.h"

namespace Helvar {

// Lives from the core library's load to its unload.
extern HELVAR_EXPORT const wxString EMPTY_STRING;

}  // namespace Helvar
