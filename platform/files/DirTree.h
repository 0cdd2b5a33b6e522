#pragma once
// Removing and moving folder trees without following symbolic links out of
// them.
#include <string>

namespace hlv::platform {

// Deletes `path` and everything below it. A symbolic link inside the tree is
// removed as a link; what it points at is left alone. False when `path`
// does not exist or anything could not be removed.
bool RemoveTree(const std::string& path);

// Moves `from` to `to` (missing parent folders of `to` are created): a
// rename, or a copy and delete when the two lie on different file systems.
// Refuses an existing `to` and a `to` inside `from`. When the copy fails,
// the partial copy is removed and `from` stays.
bool MoveTree(const std::string& from, const std::string& to);

}  // namespace hlv::platform
