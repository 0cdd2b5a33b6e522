/*
 * Points descriptor 1 itself at the file, so output that bypasses stdio lands there too.
 */
#include "platform/files/StdoutRedirect.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hlv::platform {

bool RedirectStdout(const std::string& path, std::string& error) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // Text still buffered belongs to the old output and must leave before descriptor 1 changes.
  std::fflush(stdout);
  const bool moved = dup2(fd, STDOUT_FILENO) >= 0;
  if (!moved) error = std::strerror(errno);
  close(fd);
  if (moved) std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return moved;
}

}  // namespace hlv::platform
