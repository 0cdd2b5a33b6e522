#include "platform/files/RegularFile.h"

#include <sys/stat.h>

namespace hlv::platform {

bool IsNonRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace hlv::platform
