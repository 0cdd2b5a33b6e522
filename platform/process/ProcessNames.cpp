/*
 * Reads process ids and names from /proc. Each name lookup takes two independent sources, the exe
 * link and the first command line argument, and reduces both to their last path component.
 * Processes can end between listing and lookup, so an unreadable entry yields an empty string
 * rather than an error.
 */
#include "platform/process/ProcessNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace hlv::platform {

namespace {

std::string BaseName(const std::string& path) {
  // With no separator the whole text is the name; a path ending in one gives an empty name, which
  // the caller drops.
  const std::string::size_type cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ExecutablePath(int pid) {
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  char target[4096];
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  // readlink does not report truncation, so a result that fills the buffer is treated as cut off
  // and discarded.
  if (length <= 0 || static_cast<size_t>(length) == sizeof target) return {};
  std::string path(target, static_cast<size_t>(length));
  // An executable replaced or removed since the start reads "... (deleted)".
  const std::string deleted = " (deleted)";
  // The strict size comparison keeps a path consisting of the suffix alone from being reduced to
  // nothing.
  if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
    path.resize(path.size() - deleted.size());
  return path;
}

// argv[0]: the command line up to its first NUL.
std::string FirstArgument(int pid) {
  const std::string file = "/proc/" + std::to_string(pid) + "/cmdline";
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[4096];
  const ssize_t length = read(fd, buffer, sizeof buffer);
  close(fd);
  if (length <= 0) return {};
  std::string text(buffer, static_cast<size_t>(length));
  // If no NUL was read, find gives npos and substr keeps everything.
  return text.substr(0, text.find('\0'));
}

}  // namespace

std::vector<int> ProcessIds() {
  std::vector<int> ids;
  DIR* proc = opendir("/proc");
  if (!proc) return ids;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long id = std::strtol(entry->d_name, &end, 10);
    // The whole entry name must be a number: "123" is kept, while "self" and "12a" are not.
    if (end != entry->d_name && *end == '\0' && id > 0) ids.push_back(static_cast<int>(id));
  }
  closedir(proc);
  return ids;
}

std::vector<std::string> ProcessFileNames(int pid) {
  std::vector<std::string> names;
  if (pid <= 0) return names;
  // The executable's name comes first, and equal names are both kept.
  for (const std::string& path : {ExecutablePath(pid), FirstArgument(pid)}) {
    const std::string name = BaseName(path);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

}  // namespace hlv::platform
