/*
 * Picks the folder for the single-instance files, taking XDG_RUNTIME_DIR unchecked and testing
 * only the /tmp fallback.
 */
#include "platform/instance/InstanceFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace hlv::platform {

bool InstanceFolder(std::string& folder, std::string& error) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    folder = runtime;
    return true;
  }
  const std::string candidate = "/tmp/zaq-utils-" + std::to_string(getuid());
  // EEXIST is no failure: the checks below judge an entry that was already there.
  if (mkdir(candidate.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot create " + candidate + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // lstat does not follow a link, so a link fails S_ISDIR below.
  if (lstat(candidate.c_str(), &info) != 0) {
    error = "cannot read " + candidate + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0) {
    error = candidate + " is not a private folder of this user";
    return false;
  }
  folder = candidate;
  return true;
}

}  // namespace hlv::platform
