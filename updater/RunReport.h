#pragma once
// The lines a run writes to standard error: what it passed over, and at the
// end what happened.
#include <wx/string.h>

namespace Helvar {
namespace Updater {

// Writes one line to standard error.
void Tell(const wxString& line);

// `text` fit for a one-line message: control characters as "?", cut after
// `limit` characters with "...".
wxString Printable(const wxString& text, std::size_t limit = 200);

}  // namespace Updater
}  // namespace Helvar
