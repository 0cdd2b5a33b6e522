#pragma once
// Where an item's icons are on disk: stored paths resolved against the
// theme's folder (the working directory never changes), and the listings
// the icon shop shows, sorted with dot-files hidden.
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Helvar::item {

// `path` as stored, under `base` unless absolute; "\" reads as a separator.
wxString UnderBase(const wxString& base, const wxString& path);

// The names of the folder's direct sub-folders; false (empty) when the
// folder cannot be opened.
bool ListSubfolders(const wxString& folder, wxArrayString& names);

// The file name ending of an icon set's normal picture.
constexpr char kNormalSuffix[] = "_normal.png";

// The names of the folder's plain files that end in kNormalSuffix; false
// (empty) when the folder cannot be opened.
bool ListIconSets(const wxString& folder, wxArrayString& names);

// The icon set of a file ListIconSets listed: its name without kNormalSuffix.
wxString IconSetName(const wxString& file);

// Whether a file or folder of that name exists.
bool PathExists(const wxString& path);

}  // namespace Helvar::item
