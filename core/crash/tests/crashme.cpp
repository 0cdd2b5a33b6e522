// Crashes on purpose, after installing the crash reporter for the program
// folder given on the command line:
//   crashme MODE PROGRAM_FOLDER
// MODE: segv-ui, segv-thread, stack-overflow, abort, throw-thread, divide-zero,
// segv-racing-threads (several threads crash at once), segv-after-foreign-handler
// and throw-after-foreign-handler (foreign code replaced the handlers, the
// framework put them back), segv-at-exit (after the static destructors ran).
#include <signal.h>
#include <sys/resource.h>

#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/crash/CrashReporter.h"

namespace CrashMe {

// Each crash sits in a function of its own so that a report can name it.
__attribute__((noinline)) void WriteThroughNull(volatile int* target) { *target = 42; }

volatile bool g_deeper = true;

__attribute__((noinline)) int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return g_deeper ? Recurse(depth + 1) + frame[0] : depth;
}

__attribute__((noinline)) void CallAbort() { std::abort(); }

__attribute__((noinline)) void ThrowFromWorker() { throw std::runtime_error("crashme was told to throw"); }

__attribute__((noinline)) int DivideByZero(volatile int divisor) { return 100 / divisor; }

volatile int* g_nowhere = nullptr;
volatile int g_zero = 0;

void NullWriteWorker() {
  Helvar::CrashReporter::PrepareThread();
  WriteThroughNull(g_nowhere);
}

std::atomic<int> g_ready{0};
constexpr int kRacers = 4;

void RacingWorker() {
  Helvar::CrashReporter::PrepareThread();
  ++g_ready;
  while (g_ready.load() < kRacers) {
  }
  WriteThroughNull(g_nowhere);
}

void ThrowingWorker() {
  Helvar::CrashReporter::PrepareThread();
  ThrowFromWorker();
}

bool g_crashAtExit = false;

// Runs with the loaded objects' finalisers, after every static destructor.
__attribute__((destructor)) void CrashAtExit() {
  if (g_crashAtExit) WriteThroughNull(g_nowhere);
}

int Run(const char* mode) {
  if (std::strcmp(mode, "segv-ui") == 0) {
    WriteThroughNull(g_nowhere);
  } else if (std::strcmp(mode, "segv-thread") == 0) {
    std::thread(NullWriteWorker).join();
  } else if (std::strcmp(mode, "segv-racing-threads") == 0) {
    std::vector<std::thread> racers;
    for (int i = 0; i < kRacers; ++i) racers.emplace_back(RacingWorker);
    for (std::thread& racer : racers) racer.join();
  } else if (std::strcmp(mode, "segv-after-foreign-handler") == 0) {
    signal(SIGSEGV, SIG_DFL);
    Helvar::CrashReporter::ReassertHandlers();
    WriteThroughNull(g_nowhere);
  } else if (std::strcmp(mode, "throw-after-foreign-handler") == 0) {
    std::set_terminate([] { std::_Exit(9); });
    Helvar::CrashReporter::ReassertHandlers();
    std::thread(ThrowingWorker).join();
  } else if (std::strcmp(mode, "stack-overflow") == 0) {
    return Recurse(0);
  } else if (std::strcmp(mode, "abort") == 0) {
    CallAbort();
  } else if (std::strcmp(mode, "throw-thread") == 0) {
    std::thread(ThrowingWorker).join();
  } else if (std::strcmp(mode, "divide-zero") == 0) {
    return DivideByZero(g_zero);
  } else if (std::strcmp(mode, "segv-at-exit") == 0) {
    g_crashAtExit = true;
    std::exit(0);
  } else {
    std::fprintf(stderr, "crashme: unknown mode '%s'\n", mode);
    return 2;
  }
  std::fprintf(stderr, "crashme: mode '%s' did not crash\n", mode);
  return 1;
}

}  // namespace CrashMe

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: crashme MODE PROGRAM_FOLDER\n");
    return 2;
  }
  // The report is what is under test; a core file would only cost time.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  if (!Helvar::CrashReporter::Install(wxString::FromUTF8(argv[2]))) {
    std::fprintf(stderr, "crashme: the crash reporter could not be installed\n");
    return 3;
  }
  return CrashMe::Run(argv[1]);
}
