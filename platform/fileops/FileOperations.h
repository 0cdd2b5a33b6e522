#pragma once
// Copying, moving, renaming and trashing files and folder trees through
// GIO. Conflicts and progress go to the caller, which may cancel. UI thread
// (the callbacks run inside the calls).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hlv::platform {

enum class Conflict { kReplace, kSkip, kCancel };
enum class FileOpResult { kDone, kFailed, kCancelled };

struct FileOpCallbacks {
  // `target` exists: replace it, skip this entry or stop everything.
  std::function<Conflict(const std::string& target)> conflict;
  // Bytes copied of the whole request so far; false cancels.
  std::function<bool(std::uint64_t done, std::uint64_t total)> progress;
};

// The bytes of the regular files under `paths` (folders walked, links not
// followed).
std::uint64_t TotalBytes(const std::vector<std::string>& paths);

// True when `path` is `folder` or lies anywhere inside it, links resolved
// (`path` need not exist yet). A copy there would find its own output in
// what it copies.
bool LiesWithin(const std::string& path, const std::string& folder);

// Copies the file or folder `source` to `target` (its new full path).
// Folders merge into an existing folder; each existing file is a conflict.
// A cancelled or failed file leaves no partial copy behind.
FileOpResult CopyPath(const std::string& source, const std::string& target, const FileOpCallbacks& callbacks,
                      std::uint64_t& done, std::uint64_t total);

// Moves `source` to `target`. A folder that cannot be renamed there (another
// file system, or an existing folder to merge with) is copied as a tree
// and the source removed only when every entry arrived.
FileOpResult MovePath(const std::string& source, const std::string& target, const FileOpCallbacks& callbacks,
                      std::uint64_t& done, std::uint64_t total);

// Renames within the file system, never over an existing file (a name that
// differs only in case is a different file).
bool RenamePath(const std::string& source, const std::string& target);

// Moves `path` into the desktop's trash; false (the file stays) when there
// is no trash for it. Never deletes for good.
bool TrashPath(const std::string& path);

// Tests only: called before each file is copied; true makes that copy fail.
void SetCopyFailureHookForTest(std::function<bool(const std::string& source)> hook);

}  // namespace hlv::platform
