#include "platform/files/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

namespace hlv::platform {

namespace {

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

std::string KeepBrokenBeside(const std::string& path, SetAside how) {
  const std::string base = BrokenName(path);
  std::string kept = base;
  for (int n = 2; Taken(kept); ++n) kept = base + "-" + std::to_string(n);
  bool ok = false;
  if (how == SetAside::kMove) {
    ok = rename(path.c_str(), kept.c_str()) == 0;
  } else {
    const int from = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (from >= 0) {
      ok = fstat(from, &info) == 0 && S_ISREG(info.st_mode) && CopyInto(from, kept, info.st_mode & 07777);
      close(from);
    }
  }
  if (!ok) return std::string();
  SyncFolder(FolderOf(path));
  return kept;
}

bool WriteFileSafely(const std::string& path, const void* data, std::size_t size) {
  const std::string folder = FolderOf(path);
  const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  std::string temp_path = folder + "/." + name + ".XXXXXX";
  std::vector<char> pattern(temp_path.begin(), temp_path.end());
  pattern.push_back('\0');
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return false;
  temp_path = pattern.data();
  struct stat existing {};
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && rename(temp_path.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp_path.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EnsureFolder(const std::string& path) {
  if (IsFolder(path)) return true;
  return mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && IsFolder(path));
}

}  // namespace hlv::platform
