#pragma once
// Opening a file whose bytes are data (a picture, a sound, settings) so that
// what is no file never holds its reader: opening a named pipe waits until a
// writer comes, and a device may never answer or may act on being opened.
#include <cstdio>
#include <string>

namespace hlv::platform {

enum class FileKind {
  kRegular,  // a regular file, or a link to one
  kMissing,  // nothing there, or nothing it can be looked up through
  kOther,    // a folder, a named pipe, a socket, a device
};

// What is at `path`, links followed, told without opening it.
FileKind KindOfFile(const std::string& path);

// A descriptor of `path` for reading (close-on-exec, blocking reads) when it
// is a regular file; -1 otherwise, also for a path that turns into something
// else between the look and the open, which is then opened without waiting
// and closed again. The caller closes the descriptor.
int OpenRegularFile(const std::string& path);

// As OpenRegularFile, as a stream for binary reading; null otherwise. The
// caller closes it with fclose.
std::FILE* OpenRegularStream(const std::string& path);

}  // namespace hlv::platform
