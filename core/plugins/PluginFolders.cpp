/*
 * Lists folder entries in a repeatable order and judges folder names. Both listings share one
 * helper and differ in pattern and flags, and the installable-name rule narrows the general one.
 */
#include "PluginFolders.h"

#include <algorithm>

#include <wx/dir.h>

namespace Helvar::plugins {

namespace {

wxArrayString SortedEntries(const wxString& folder, const wxString& pattern, int flags) {
  wxArrayString names;
  wxDir dir;
  if (!wxDir::Exists(folder) || !dir.Open(folder)) return names;
  wxString name;
  for (bool more = dir.GetFirst(&name, pattern, flags); more; more = dir.GetNext(&name)) names.push_back(name);
  std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
    // The second comparison settles names that differ only in case, which std::sort could
    // otherwise leave in either order: "b", "B", "a" become "a", "B", "b".
    const int folded = a.CmpNoCase(b);
    return folded != 0 ? folded < 0 : a.Cmp(b) < 0;
  });
  return names;
}

}  // namespace

wxArrayString SortedSubfolders(const wxString& folder) {
  return SortedEntries(folder, wxString(), wxDIR_DIRS | wxDIR_HIDDEN);
}

wxArrayString SortedFiles(const wxString& folder, const wxString& pattern, bool withHidden) {
  return SortedEntries(folder, pattern, wxDIR_FILES | (withHidden ? wxDIR_HIDDEN : 0));
}

bool IsSafeFolderName(const wxString& name) {
  return !name.empty() && !name.StartsWith(".") && name.find_first_of("/\\") == wxString::npos;
}

// "Foo.SWAP" is refused because the start-up pass would take it for a replacement of "Foo".
bool IsInstallableName(const wxString& name) { return IsSafeFolderName(name) && !name.Lower().EndsWith(".swap"); }

}  // namespace Helvar::plugins
