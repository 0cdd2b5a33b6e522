#pragma once
// Replacing a file so that a crash or a full disk never leaves it cut.
#include <cstddef>
#include <string>

namespace hlv::platform {

// Writes `data` to a temporary file in the folder of `path`, flushes it to
// disk and renames it over `path`. On any failure the temporary file is
// removed, `path` is left as it was and the result is false. A new file
// gets mode 0644; a replaced file keeps its mode.
bool WriteFileSafely(const std::string& path, const void* data, std::size_t size);

// How a file that does not parse is set aside before it is written over.
enum class SetAside {
  kMove,  // renamed: nothing is left at `path`
  kCopy,  // copied byte for byte, with its mode, and flushed to disk
};

// Keeps the file at `path` beside itself as
// "<path>.broken-<yyyymmdd-hhmmss>" (local time; "-2", "-3", ... when two
// breakages fall within a second, so no earlier copy is ever replaced).
// The backup's path; empty on failure, which leaves `path` as it was.
std::string KeepBrokenBeside(const std::string& path, SetAside how);

// Creates `path` as a folder when it does not exist (one level only).
// True when it is a folder afterwards.
bool EnsureFolder(const std::string& path);

// True when `path` exists and is a folder (symbolic links followed).
bool IsFolder(const std::string& path);

}  // namespace hlv::platform
