#pragma once
// Folder listings and name rules shared by discovery, installation and the
// start-up maintenance.
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Helvar::plugins {

// The sub-folders of `folder` (hidden ones too), sorted case-insensitively,
// then case-sensitively, so that start order is stable. Empty when the
// folder cannot be read.
wxArrayString SortedSubfolders(const wxString& folder);
// The files of `folder` matching `pattern`, in the same order; dot-files
// only when `withHidden`.
wxArrayString SortedFiles(const wxString& folder, const wxString& pattern, bool withHidden = false);

// A name a package may install under: one path component that does not
// start with "." and does not end with ".swap" (any case).
bool IsInstallableName(const wxString& name);

// A folder name the maintenance may act on: not empty, ".", "..", not
// starting with "." and holding no separator.
bool IsSafeFolderName(const wxString& name);

}  // namespace Helvar::plugins
