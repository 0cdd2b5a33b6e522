#pragma once
// Runs a function in a forked child whose files may not grow beyond `limit`
// bytes (SIGXFSZ ignored, so writes fail with EFBIG instead of killing it):
// a full disk without mounting anything. Returns the function's result, or
// -1 when the child did not exit normally.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

inline int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit cap{limit, limit};
    setrlimit(RLIMIT_FSIZE, &cap);
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
