#include "platform/crash/CrashSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "platform/crash/AltStack.h"
#include "platform/crash/CrashCommandLine.h"

extern char** environ;

namespace hlv::platform::crash {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS};
constexpr std::size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Set up outside the handler; the handler only reads them. The command line
// of an earlier install is kept alive, because a handler may still run on it.
// Neither is ever destroyed: the handlers stay installed while the process
// exits, so a crash in a static destructor or an abort at exit still finds
// its command line.
struct CommandLines {
  std::unique_ptr<CrashCommandLine> current;
  std::unique_ptr<CrashCommandLine> retired;
};
CommandLines& Installed() {
  static CommandLines* const lines = new CommandLines();
  return *lines;
}
std::atomic<CrashCommandLine*> g_activeCommandLine{nullptr};
struct sigaction g_previous[kSignalCount];
bool g_installed = false;

// The thread that is reporting the crash; 0 while none is.
std::atomic<pid_t> g_reporter{0};

pid_t CurrentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

[[noreturn]] void EndBySignal(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  syscall(SYS_tgkill, getpid(), CurrentThreadId(), signal);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  _exit(128 + signal);  // only reached when the signal could not end the process
}

// Starts the helper and waits until it has written the report and the user
// has closed its box. Only async-signal-safe calls from here on.
void RunHelper(CrashCommandLine& commandLine) {
  int release[2];
  if (pipe2(release, O_CLOEXEC) != 0) return;
  pid_t child = _Fork();
  if (child == 0) {
    // Wait until the parent has allowed this process to trace it.
    char go;
    close(release[1]);
    while (read(release[0], &go, 1) < 0 && errno == EINTR) {
    }
    execve(commandLine.Path(), commandLine.Argv(), environ);
    _exit(127);
  }
  close(release[0]);
  if (child < 0) {
    close(release[1]);
    return;
  }
  // Where Yama restricts ptrace, only this helper may attach; elsewhere the
  // call fails harmlessly.
  prctl(PR_SET_PTRACER, static_cast<unsigned long>(child), 0, 0, 0);
  char go = 1;
  while (write(release[1], &go, 1) < 0 && errno == EINTR) {
  }
  close(release[1]);
  int status = 0;
  while (waitpid(child, &status, __WALL) < 0 && errno == EINTR) {
  }
}

void OnCrashSignal(int signal, siginfo_t* info, void* context) {
  const pid_t self = CurrentThreadId();
  pid_t expected = 0;
  if (!g_reporter.compare_exchange_strong(expected, self)) {
    if (expected == self) EndBySignal(signal);  // crashed while reporting
    for (;;) pause();                           // the reporting thread ends the process
  }
  if (CrashCommandLine* commandLine = g_activeCommandLine.load()) {
    commandLine->Fill(getpid(), self, signal, info != nullptr ? info->si_code : 0,
                      info != nullptr ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0,
                      reinterpret_cast<std::uintptr_t>(context));
    RunHelper(*commandLine);
  }
  EndBySignal(signal);
}

bool SetHandler(std::size_t index, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_sigaction = OnCrashSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  return sigaction(kSignals[index], &action, previous) == 0;
}

}  // namespace

bool InstallCrashSignals(const std::string& helperPath, const std::string& folder) {
  CommandLines& lines = Installed();
  lines.retired = std::move(lines.current);
  lines.current = std::make_unique<CrashCommandLine>(helperPath, folder);
  g_activeCommandLine.store(lines.current.get());
  g_reporter.store(0);
  PrepareThreadStack();
  bool ok = true;
  for (std::size_t i = 0; i < kSignalCount; ++i) ok = SetHandler(i, g_installed ? nullptr : &g_previous[i]) && ok;
  g_installed = true;
  return ok;
}

void RemoveCrashSignals() {
  if (!g_installed) return;
  for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  g_installed = false;
  g_activeCommandLine.store(nullptr);
}

void ReassertCrashSignals() {
  if (!g_installed) return;
  for (std::size_t i = 0; i < kSignalCount; ++i) SetHandler(i, nullptr);
}

}  // namespace hlv::platform::crash
