#include "platform/files/RegularFile.h"

#include <sys/stat.h>

#include <cerrno>

namespace hlv::platform {

FileKind KindOfFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? FileKind::kMissing : FileKind::kOther;
  return S_ISREG(info.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

}  // namespace hlv::platform
