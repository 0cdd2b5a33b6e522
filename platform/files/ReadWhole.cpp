/*
 * Reads a file into a string whose size never needs to exceed the limit by more than one byte. The
 * path is checked before opening and the descriptor again afterwards, because the path may name
 * something else by then. The size from fstat only sets the first buffer; the read loop decides
 * how much there really is.
 */
#include "platform/files/ReadWhole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/RegularFile.h"

namespace hlv::platform {

namespace {

// Closes the descriptor on each return path; copying is deleted because two owners would close it
// twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

ReadWholeResult ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  if (KindOfFile(path) == FileKind::kOther) return ReadWholeResult::kNotRegular;
  // O_NONBLOCK: what became a pipe since the look above must not wait for a
  // writer; it is refused below.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return errno == ENOENT || errno == ENOTDIR ? ReadWholeResult::kMissing : ReadWholeResult::kFailed;
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return ReadWholeResult::kFailed;
  if (!S_ISREG(info.st_mode)) return ReadWholeResult::kNotRegular;
  if (static_cast<std::size_t>(info.st_size) > limit) return ReadWholeResult::kTooLarge;

  // The spare byte lets the final read report the end of the file without growing the buffer.
  bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      // The file grew after fstat: keep reading up to one byte past the bound.
      if (bytes.size() > limit) break;
      // With a limit of 64 and a 40-byte file the buffer starts at 41 and then grows to 65, not
      // 82; filling all 65 proves the file too large.
      bytes.resize(std::min(limit + 1, bytes.size() * 2));
    }
    const ssize_t got = read(file.get(), &bytes[filled], bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return ReadWholeResult::kFailed;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > limit) {
    bytes.clear();
    return ReadWholeResult::kTooLarge;
  }
  bytes.resize(filled);
  return ReadWholeResult::kRead;
}

}  // namespace hlv::platform
