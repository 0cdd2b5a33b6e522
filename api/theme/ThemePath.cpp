#include "helvar/api/ThemePath.h"

namespace Helvar {
namespace UI {

namespace {

// A drive letter form kept from layouts written on Windows: the first
// separator of the name stands right after its first colon.
bool IsDrivePath(const wxString& name) {
  const size_t colon = name.find(':');
  if (colon == wxString::npos || colon == 0) return false;
  const size_t separator = name.find_first_of("\\/");
  return separator == colon + 1;
}

}  // namespace

wxString ResolveThemePath(const wxString& name, const wxString& folder) {
  if (name.StartsWith("/") || IsDrivePath(name)) return name;
  wxString relative = name;
  relative.Replace("\\", "/");
  if (folder.empty()) return relative;
  return folder.EndsWith("/") ? folder + relative : folder + "/" + relative;
}

}  // namespace UI
}  // namespace Helvar
