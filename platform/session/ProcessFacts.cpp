/*
 * Answers small questions about the process and its user from /proc, the clock and the
 * environment. Nothing is cached, so each call reads the current state.
 */
#include "platform/session/ProcessFacts.h"

#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace hlv::platform {

std::string ExecutableFolder() {
  // The link may be longer than PATH_MAX: grow until it fits.
  std::string path(256, '\0');
  while (true) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return {};
    // A result that fills the buffer may be truncated, so only a shorter one is accepted;
    // otherwise the size doubles from 256 to 512 and so on.
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // For a program directly in the root, the slash itself is the folder and must stay.
  path.resize(slash == 0 ? 1 : slash);
  return path;
}

std::uint32_t MonotonicTickMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // 5 s and 250000000 ns give 5250.
  const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

std::string AutostartFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/autostart";
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    // Without an absolute HOME, the password database supplies the home folder.
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || home[0] != '/') return {};
  return std::string(home) + "/.config/autostart";
}

}  // namespace hlv::platform
