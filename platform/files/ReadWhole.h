#pragma once
// Reading a small file whole, with a bound on its size, so that a parser can
// take it in one call and a huge or endless file is refused before it is read.
#include <cstddef>
#include <string>

namespace hlv::platform {

enum class ReadWholeResult {
  kRead,        // `bytes` holds the whole file
  kMissing,     // nothing at the path
  kNotRegular,  // a folder, a pipe, a device: refused without being opened
  kTooLarge,    // more than `limit` bytes; `bytes` is left empty
  kFailed,      // it exists but cannot be opened or read
};

// Reads the regular file at `path` into `bytes` (emptied first). A file that
// grows past `limit` while it is read counts as too large.
ReadWholeResult ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace hlv::platform
