/*
 * Reads a folder in two passes, sub-folders and then files, and sorts each list by itself. Nothing
 * is cached, so each call shows the disk as it is.
 */
#include "launcher/menu/FolderListing.h"

#include <wx/dir.h>
#include <wx/log.h>

#include <algorithm>

namespace zaq {

namespace {

wxArrayString Sorted(const wxString& folder, int kinds) {
  wxArrayString names;
  wxDir dir;
  if (!dir.Open(folder)) return names;
  wxString name;
  // Without wxDIR_HIDDEN the dot-files stay out.
  for (bool more = dir.GetFirst(&name, wxString(), kinds); more; more = dir.GetNext(&name)) names.push_back(name);
  std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
    // Names differing only in case get a fixed order: "A.txt" comes before "a.txt".
    const int folded = a.CmpNoCase(b);
    return folded != 0 ? folded < 0 : a.Cmp(b) < 0;
  });
  return names;
}

}  // namespace

FolderListing ListFolder(const wxString& folder) {
  FolderListing listing;
  // A folder that cannot be read is an empty menu, not an error box.
  wxLogNull quiet;
  if (!wxDir::Exists(folder)) return listing;
  wxDir probe;
  // Sorted returns an empty list both for an empty folder and for one it cannot open; this probe
  // tells them apart.
  listing.readable = probe.Open(folder);
  if (!listing.readable) return listing;
  listing.folders = Sorted(folder, wxDIR_DIRS);
  listing.files = Sorted(folder, wxDIR_FILES);
  return listing;
}

wxString FileRowName(const wxString& file, bool withExtension) {
  if (withExtension) return file;
  const size_t dot = file.rfind('.');
  if (dot == wxString::npos || dot == 0) return file;
  return file.substr(0, dot);
}

}  // namespace zaq
