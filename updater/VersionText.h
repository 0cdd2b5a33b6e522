#pragma once
// The dotted four-field version texts of the update server and of the core.
#include <wx/string.h>

#include "helvar/Unknown.h"

namespace Helvar {
namespace Updater {

// Exactly four unsigned decimal fields joined by "."; major, minor and build
// at most 2^31-1, the revision at most 2^32-1. Signs, blanks, empty fields,
// a fifth field and overflow are refused (false, `out` untouched).
bool ParseVersion(const wxString& text, VERSION& out);

// "major.minor.build.revision".
wxString FormatVersion(const VERSION& version);

}  // namespace Updater
}  // namespace Helvar
