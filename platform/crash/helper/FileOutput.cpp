/*
 * Creates or empties a file and writes one buffer to it, carrying on after short writes and
 * interrupted calls. Closing must succeed too, because some file systems report a delayed write
 * error only there.
 */
#include "platform/crash/helper/FileOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace hlv::platform::crash {

bool ReplaceFile(const std::string& path, const void* data, std::size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = write(fd, bytes + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  return close(fd) == 0 && done == size;
}

}  // namespace hlv::platform::crash
