#pragma once
// Telling a file whose bytes are data (a picture, a sound, settings) from
// what is no file, without opening it: opening a named pipe waits until a
// writer comes, and a device may never answer or may act on being opened.
#include <string>

namespace hlv::platform {

enum class FileKind {
  kRegular,  // a regular file, or a link to one
  kMissing,  // nothing there, or nothing it can be looked up through
  kOther,    // a folder, a named pipe, a socket, a device
};

// What is at `path`, links followed, told without opening it.
FileKind KindOfFile(const std::string& path);

}  // namespace hlv::platform
