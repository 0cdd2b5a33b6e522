#include "platform/instance/InstanceLock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace hlv::platform {

namespace {

// True when the open descriptor still is the file at `path`: an owner that
// ends removes the file while it holds the lock, so a lock taken on the
// removed file is worth nothing and the caller opens the path again.
bool StillAtPath(int fd, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

void WriteOwner(int fd) {
  const std::string pid = std::to_string(getpid()) + "\n";
  // Only a hint for people: the lock is what counts, so a failed write is
  // no failure.
  if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (fd_ < 0) return;
  // Removed before the lock goes, so that nobody takes a lock on a file
  // that is about to vanish.
  unlink(path_.c_str());
  close(fd_);
}

InstanceLock::Result InstanceLock::Take(const std::string& path, std::string& error) {
  if (fd_ >= 0) return Result::kTaken;
  // A few rounds at most: each retry means an owner removed the file
  // between our open and our lock, which does not repeat for long.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Close-on-exec: programs the launcher starts must not hold the lock.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      error = "cannot open " + path + ": " + std::strerror(errno);
      return Result::kError;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int reason = errno;
      close(fd);
      if (reason == EWOULDBLOCK) return Result::kHeld;
      if (reason == EINTR) continue;
      error = "cannot lock " + path + ": " + std::strerror(reason);
      return Result::kError;
    }
    if (!StillAtPath(fd, path)) {
      close(fd);
      continue;
    }
    WriteOwner(fd);
    fd_ = fd;
    path_ = path;
    return Result::kTaken;
  }
  error = "the lock file " + path + " keeps being replaced";
  return Result::kError;
}

}  // namespace hlv::platform
