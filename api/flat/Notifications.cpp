#include "helvar/api/Hlv1API.h"

namespace {
// Kinds of notification kept for later versions of the interface.
HLVRESULT NotYetDefined() { return Helvar::E_NOTIMPL; }
}  // namespace

HLVRESULT Hlv1Toast() { return NotYetDefined(); }
HLVRESULT Hlv1Message() { return NotYetDefined(); }
HLVRESULT Hlv1Dialog() { return NotYetDefined(); }
