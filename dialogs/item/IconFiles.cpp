/*
 * Resolves stored icon paths and lists folders by name. Both listings run through one template
 * that filters and sorts, and differ in the directory flags and the filter they pass.
 */
#include "IconFiles.h"

#include <algorithm>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>

namespace Helvar::item {

namespace {

// As the plug-in folders: case-insensitively, then case-sensitively.
void SortForDisplay(wxArrayString& names) {
  std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
    const int folded = a.CmpNoCase(b);
    // The second comparison gives names that differ in case a fixed order, which std::sort alone
    // does not promise: "b", "a", "A" become "A", "a", "b".
    return folded != 0 ? folded < 0 : a.Cmp(b) < 0;
  });
}

template <typename Keep>
bool List(const wxString& folder, int flags, Keep keep, wxArrayString& names) {
  // Cleared first, so a failed listing does not leave old names behind.
  names.clear();
  // An unreadable folder is the caller's to report, once, in its own words.
  wxLogNull quiet;
  wxDir dir;
  if (folder.empty() || !wxDir::Exists(folder) || !dir.Open(folder)) return false;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxString(), flags); more; more = dir.GetNext(&name))
    if (!name.StartsWith(".") && keep(name)) names.push_back(name);
  SortForDisplay(names);
  return true;
}

}  // namespace

wxString UnderBase(const wxString& base, const wxString& path) {
  wxString relative(path);
  relative.Replace("\\", "/");
  // A leading "/" marks an absolute path. Otherwise "icons" and "a\b.png" give "icons/a/b.png".
  if (relative.StartsWith("/") || base.empty()) return relative;
  return base.EndsWith("/") ? base + relative : base + "/" + relative;
}

bool ListSubfolders(const wxString& folder, wxArrayString& names) {
  return List(folder, wxDIR_DIRS, [](const wxString&) { return true; }, names);
}

bool ListIconSets(const wxString& folder, wxArrayString& names) {
  return List(folder, wxDIR_FILES, [](const wxString& name) { return name.EndsWith(kNormalSuffix); }, names);
}

bool PathExists(const wxString& path) { return wxFileExists(path) || wxDirExists(path); }

// sizeof counts the terminating zero, hence the 1: "mail_normal.png" loses 11 characters and gives
// "mail". The name must end in the suffix, as this is not checked.
wxString IconSetName(const wxString& file) { return file.Left(file.length() - (sizeof(kNormalSuffix) - 1)); }

}  // namespace Helvar::item
