#pragma once
// The central directory of a ZIP archive, read from its raw bytes so that
// names and file types are seen exactly as stored (the stream reader trims
// leading separators and loses link types).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

namespace Helvar::plugins {

struct ZipCatalogEntry {
  std::string name;  // as stored (UTF-8 on this platform)
  std::uint64_t size = 0;  // declared uncompressed size
  bool unixMode = false;  // the mode below is a Unix mode
  std::uint32_t mode = 0;
};

// False when the file cannot be read, is no ZIP archive, needs ZIP64 or
// declares more than `maxEntries` entries.
bool ReadZipCatalog(const wxString& path, std::size_t maxEntries, std::vector<ZipCatalogEntry>& entries);

// The entry's path below the unpack folder with "/" separators, or empty
// when the name is unsafe: absolute, with a drive prefix, with an empty,
// "." or ".." component, or not valid UTF-8. `directory` tells whether the
// name ends with a separator.
std::string SafeEntryPath(const std::string& name, bool& directory);

inline bool IsSymbolicLink(const ZipCatalogEntry& entry) {
  return entry.unixMode && (entry.mode & 0170000u) == 0120000u;
}
inline bool IsExecutable(const ZipCatalogEntry& entry) { return entry.unixMode && (entry.mode & 0111u) != 0; }

}  // namespace Helvar::plugins
