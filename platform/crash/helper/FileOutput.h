#pragma once
// Report files are created anew on every crash, never appended to.
#include <cstddef>
#include <string>

namespace hlv::platform::crash {

// Replaces `path` with `size` bytes. False when they could not all be written.
bool ReplaceFile(const std::string& path, const void* data, std::size_t size);

}  // namespace hlv::platform::crash
