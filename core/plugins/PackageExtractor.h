#pragma once
// Unpacks a plug-in package (a ZIP archive) into a folder, refusing what
// could write outside it or fill the disk.
#include <cstddef>
#include <cstdint>

#include <wx/string.h>

namespace Helvar::plugins {

struct PackageLimits {
  std::size_t entries = 100000;
  std::uint64_t bytes = std::uint64_t(1) << 30;  // uncompressed, all entries together
};

// `folder` exists and is empty. Every entry must have a safe name (see
// SafeEntryPath) and be a file or folder; folders are made 0755, files 0644
// (0755 when the entry had an execute bit). False, logged, at the first
// refusal or failure; the caller removes the folder.
bool ExtractPackage(const wxString& package, const wxString& folder, const PackageLimits& limits = PackageLimits());

}  // namespace Helvar::plugins
