// Logger throughput into a file against plain fwrite of the same lines, and
// the cost of a call the level filters out.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "helvar/Log.h"

namespace {

using Helvar::Log;
namespace LOG = Helvar::LOG;

const char* kFile = "/tmp/hlv-log-bench.txt";

// Points descriptor 1 at the bench file while the benchmark runs.
class StdoutToFile {
 public:
  // Both output layers are flushed first, so text buffered earlier goes to the old descriptor and
  // not into the bench file. The duplicate in saved_ is what the destructor restores.
  StdoutToFile() {
    std::cout.flush();
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int fd = open(kFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  ~StdoutToFile() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    unlink(kFile);
  }

 private:
  int saved_;
};

StdoutToFile* g_redirect = nullptr;
FILE* g_file = nullptr;

// Each benchmark thread runs this body, and the library makes the threads wait for one another
// where the state loop starts and ends. Thread 0 can therefore set up the redirect and the level
// before a line is written, and take the redirect down after the last one.
void LoggerLines(benchmark::State& state) {
  if (state.thread_index() == 0) {
    g_redirect = new StdoutToFile;
    Log::INSTANCE.SetLogLevel(LOG::INFORMATION);
  }
  int i = 0;
  for (auto _ : state) Log::INSTANCE.Message(LOG::INFORMATION, Log::TAG_CORE, L"Loaded plug-in %s (%d).", L"Clock", ++i);
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) {
    delete g_redirect;
    g_redirect = nullptr;
  }
}
BENCHMARK(LoggerLines)->Threads(1)->Threads(8)->UseRealTime();

void FwriteLines(benchmark::State& state) {
  if (state.thread_index() == 0) g_file = std::fopen(kFile, "w");
  char line[64];
  int i = 0;
  for (auto _ : state) {
    // Builds the same bytes as the logger's line for this message, so both benchmarks write equal
    // lines.
    const int length = std::snprintf(line, sizeof line, "[I] <Helvar> : Loaded plug-in Clock (%d).\n", ++i);
    std::fwrite(line, 1, static_cast<std::size_t>(length), g_file);
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) {
    std::fclose(g_file);
    unlink(kFile);
  }
}
BENCHMARK(FwriteLines)->Threads(1)->Threads(8)->UseRealTime();

// ERROR is below VERBOSE, so Message returns at its first check, before it touches the arguments
// or formats anything.
void FilteredOutCall(benchmark::State& state) {
  Log::INSTANCE.SetLogLevel(LOG::ERROR);
  for (auto _ : state) Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_CORE, L"never %s", L"written");
}
BENCHMARK(FilteredOutCall);

}  // namespace

BENCHMARK_MAIN();
