#pragma once
// A folder's entries as the folder menu shows them: sub-folders, then
// files, each sorted case-insensitively and then case-sensitively, without
// dot-files; and the name a file's row shows.
#include <wx/arrstr.h>
#include <wx/string.h>

namespace zaq {

struct FolderListing {
  wxArrayString folders;
  wxArrayString files;
  // False when the folder could not be read (both lists empty).
  bool readable = false;
};

FolderListing ListFolder(const wxString& folder);

// The file name without its last extension ("archive.tar.gz" ->
// "archive.tar") unless `withExtension`; a name without a "." other than
// its first character stays whole (".profile").
wxString FileRowName(const wxString& file, bool withExtension);

}  // namespace zaq
