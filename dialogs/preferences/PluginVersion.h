#pragma once
// A plug-in's "major.minor.build.revision" as the dialogs show it: the
// first three numbers.
#include <wx/string.h>

namespace Helvar {
namespace prefs {

inline wxString ThreeNumbers(const wxString& version) { return version.BeforeLast('.'); }

}  // namespace prefs
}  // namespace Helvar
