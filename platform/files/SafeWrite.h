#pragma once
// Replacing a file so that a crash or a full disk never leaves it cut.
#include <cstddef>
#include <functional>
#include <string>

namespace hlv::platform {

// Why a file could not be written: the file it failed on (the file a link
// leads to) and the system's reason ("Permission denied").
struct WriteFailure {
  std::string file;
  std::string reason;
};

// Writes `data` to a temporary file in the folder of `path`, flushes it to
// disk and renames it over `path`. A symbolic link at `path` is followed to
// the file it leads to (a chain of links, relative ones from the folder of
// each link), which is replaced the same way in its own folder, so the link
// stays a link. Something other than a regular file there (a named pipe, a
// device, a folder) is never replaced. On any failure the temporary file is
// removed, the file is left as it was, the result is false and `failure`,
// when given, says why. A new file gets mode 0644; a replaced file keeps
// its mode.
bool WriteFileSafely(const std::string& path, const void* data, std::size_t size, WriteFailure* failure = nullptr);

// How a file that does not parse is set aside before it is written over.
enum class SetAside {
  kMove,  // renamed: nothing is left at `path`
  kCopy,  // copied byte for byte, with its mode, and flushed to disk
};

// Keeps the file at `path` (the file a link there leads to) beside itself
// as "<file>.broken-<yyyymmdd-hhmmss>" (local time; "-2", "-3", ... when two
// breakages fall within a second, so no earlier copy is ever replaced).
// The backup's path; empty on failure, which leaves the file as it was,
// with the reason in `failure` when given.
std::string KeepBrokenBeside(const std::string& path, SetAside how, WriteFailure* failure = nullptr);

// Creates `path` as a folder when it does not exist (one level only).
// True when it is a folder afterwards; otherwise `failure`, when given,
// says why.
bool EnsureFolder(const std::string& path, WriteFailure* failure = nullptr);

// True when `path` exists and is a folder (symbolic links followed).
bool IsFolder(const std::string& path);

// Tests only: called with the file each WriteFileSafely is about to
// replace, once its temporary file exists; a nonzero errno value it returns
// makes the write fail with that error, as a full disk (ENOSPC) or a folder
// the user may not write in (EACCES) would. Null removes the hook.
void SetWriteFailureHookForTest(std::function<int(const std::string& file)> hook);

}  // namespace hlv::platform
