#include "platform/files/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/files/RegularFile.h"

namespace hlv::platform {

namespace {

std::mutex g_hookLock;
std::function<int(const std::string&)> g_writeFailureHook;

int InjectedFailure(const std::string& file) {
  const std::lock_guard<std::mutex> lock(g_hookLock);
  return g_writeFailureHook ? g_writeFailureHook(file) : 0;
}

// Always false, so that a failed step can return it.
bool Fail(WriteFailure* failure, const std::string& file, const std::string& reason) {
  if (failure) *failure = WriteFailure{file, reason};
  return false;
}

// The errno of a step that did not succeed; 0 for one that did.
int ErrorOf(bool done) { return done ? 0 : errno; }

bool FailWithErrno(WriteFailure* failure, const std::string& file, int error) {
  return Fail(failure, file, std::strerror(error));
}

const char kNotRegular[] = "Not a regular file";

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only durable once the folder's entry is on disk too.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string BrokenName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "";
  if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return path + ".broken-" + stamp;
}

// `file` in its folder's own name ("a/b/../c/f" as "/x/c/f"), for the log
// and the user; as it is when the folder cannot be found.
std::string InItsFolder(const std::string& file) {
  char folder[PATH_MAX];
  if (!realpath(FolderOf(file).c_str(), folder)) return file;
  return std::string(folder) + file.substr(file.rfind('/'));
}

// The file a chain of symbolic links at `path` leads to, which need not
// exist; `path` itself when it is no link. A relative link is taken from
// the folder of the link. Empty, with errno ELOOP, for a loop.
std::string FollowLinks(std::string path) {
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return links == 0 ? path : InItsFolder(path);
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    // A link that changed between lstat and readlink is read again.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) continue;
    const std::string to(target.data(), static_cast<std::size_t>(length));
    path = to.front() == '/' ? to : FolderOf(path) + "/" + to;
  }
  errno = ELOOP;
  return std::string();
}

bool Taken(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// Copies the open file `from` into a new file at `to`, which must not exist.
bool CopyInto(int from, const std::string& to, mode_t mode) {
  const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = fchmod(fd, mode) == 0;  // the umask must not narrow what the user had
  char buffer[1 << 16];
  while (ok) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    ok = WriteAll(fd, buffer, static_cast<std::size_t>(got));
  }
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (!ok) unlink(to.c_str());
  return ok;
}

}  // namespace

std::string KeepBrokenBeside(const std::string& path, SetAside how, WriteFailure* failure) {
  const std::string file = FollowLinks(path);
  if (file.empty()) {
    FailWithErrno(failure, path, errno);
    return std::string();
  }
  if (KindOfFile(file) == FileKind::kOther) {
    Fail(failure, file, kNotRegular);
    return std::string();
  }
  const std::string base = BrokenName(file);
  std::string kept = base;
  for (int n = 2; Taken(kept); ++n) kept = base + "-" + std::to_string(n);
  int error = 0;
  if (how == SetAside::kMove) {
    error = ErrorOf(rename(file.c_str(), kept.c_str()) == 0);
  } else {
    // O_NONBLOCK: what became a pipe since the look above must not block.
    const int from = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    error = ErrorOf(from >= 0);
    struct stat info {};
    if (error == 0) error = ErrorOf(fstat(from, &info) == 0);
    if (error == 0 && !S_ISREG(info.st_mode)) error = EINVAL;
    if (error == 0) error = ErrorOf(CopyInto(from, kept, info.st_mode & 07777));
    if (from >= 0) close(from);
  }
  if (error != 0) {
    FailWithErrno(failure, file, error);
    return std::string();
  }
  SyncFolder(FolderOf(file));
  return kept;
}

bool WriteFileSafely(const std::string& path, const void* data, std::size_t size, WriteFailure* failure) {
  const std::string file = FollowLinks(path);
  if (file.empty()) return FailWithErrno(failure, path, errno);
  if (KindOfFile(file) == FileKind::kOther) return Fail(failure, file, kNotRegular);
  const std::string folder = FolderOf(file);
  std::string temp_path = folder + "/." + file.substr(file.rfind('/') + 1) + ".XXXXXX";
  std::vector<char> pattern(temp_path.begin(), temp_path.end());
  pattern.push_back('\0');
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return FailWithErrno(failure, file, errno);
  temp_path = pattern.data();
  struct stat existing {};
  const mode_t mode = stat(file.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  int error = InjectedFailure(file);
  if (error == 0) error = ErrorOf(fchmod(fd, mode) == 0);
  if (error == 0) error = ErrorOf(WriteAll(fd, static_cast<const char*>(data), size));
  if (error == 0) error = ErrorOf(fsync(fd) == 0);
  const int closed = ErrorOf(close(fd) == 0);
  if (error == 0) error = closed;
  if (error == 0) error = ErrorOf(rename(temp_path.c_str(), file.c_str()) == 0);
  if (error != 0) {
    unlink(temp_path.c_str());
    return FailWithErrno(failure, file, error);
  }
  SyncFolder(folder);
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EnsureFolder(const std::string& path, WriteFailure* failure) {
  if (IsFolder(path)) return true;
  if (mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && IsFolder(path))) return true;
  return FailWithErrno(failure, path, errno);
}

void SetWriteFailureHookForTest(std::function<int(const std::string& file)> hook) {
  const std::lock_guard<std::mutex> lock(g_hookLock);
  g_writeFailureHook = std::move(hook);
}

}  // namespace hlv::platform
