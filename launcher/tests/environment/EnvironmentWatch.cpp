// Preloaded into a program by tests: appends a line to the file named by
// HLV_ENVIRONMENT_WATCH for every change of the process's environment, with
// the names of the other threads that ran at that moment, as
//   setenv NAME beside gmain,gdbus
// The C library frees the old array of variables when an addition outgrows
// it, and getenv takes no lock: a change beside a thread that reads the
// environment may let that thread read freed memory.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int g_log = -1;

__attribute__((constructor)) void OpenLog() {
  if (const char* path = std::getenv("HLV_ENVIRONMENT_WATCH"))
    g_log = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

std::string OtherThreads() {
  std::string names;
  const std::string self = std::to_string(syscall(SYS_gettid));
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return "?";
  while (const dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.' || self == task->d_name) continue;
    char comm[64] = {};
    const int file = open(("/proc/self/task/" + std::string(task->d_name) + "/comm").c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) continue;
    const ssize_t length = read(file, comm, sizeof(comm) - 1);
    close(file);
    if (length <= 0) continue;
    comm[length - 1] = '\0';  // the newline
    if (!names.empty()) names += ',';
    names += comm;
  }
  closedir(tasks);
  return names;
}

void Note(const char* change, const char* name) {
  if (g_log < 0) return;
  std::string line = std::string(change) + ' ' + (name != nullptr ? name : "") + " beside " + OtherThreads() + '\n';
  (void)!write(g_log, line.data(), line.size());
}

template <class Function>
Function Next(const char* symbol) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

// Seen by the program in place of the C library's (the build hides symbols
// by default).
#define HLV_INTERPOSED __attribute__((visibility("default")))

extern "C" {

HLV_INTERPOSED int setenv(const char* name, const char* value, int overwrite) {
  static const auto next = Next<int (*)(const char*, const char*, int)>("setenv");
  Note("setenv", name);
  return next(name, value, overwrite);
}

HLV_INTERPOSED int unsetenv(const char* name) {
  static const auto next = Next<int (*)(const char*)>("unsetenv");
  Note("unsetenv", name);
  return next(name);
}

HLV_INTERPOSED int putenv(char* assignment) {
  static const auto next = Next<int (*)(char*)>("putenv");
  Note("putenv", assignment);
  return next(assignment);
}

HLV_INTERPOSED int clearenv() {
  static const auto next = Next<int (*)()>("clearenv");
  Note("clearenv", nullptr);
  return next();
}

}
