// How long a crash takes to report: crashme crashes in a worker thread with
// the crash helper in its program folder (both report files written, no box
// without a display), beside the same crash with no helper, which ends by
// its signal at once. The difference is the time from the signal to both
// files on disk.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>

#include "core/crash/tests/CrashRun.h"

namespace {

using namespace crashtest;

double SecondsToCrash(const ProgramFolder& program, const TempFolder& workingFolder) {
  const auto start = std::chrono::steady_clock::now();
  const int status = WaitForExit(StartCrashme("segv-thread", program, workingFolder.Path(), false), 60);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status != -1 && WIFSIGNALED(status) ? seconds : -1;
}

void Crash(benchmark::State& state, bool withHelper) {
  const ProgramFolder program(withHelper);
  const TempFolder workingFolder;
  for (auto _ : state) {
    std::filesystem::remove(program.File("_call_stack.log"));
    std::filesystem::remove(program.File("_mini_dump.dmp"));
    const double seconds = SecondsToCrash(program, workingFolder);
    const bool reported =
        std::filesystem::exists(program.File("_call_stack.log")) && std::filesystem::exists(program.File("_mini_dump.dmp"));
    if (seconds < 0 || reported != withHelper) {
      state.SkipWithError(withHelper ? "the crash left no report" : "the crash did not end by its signal");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_CrashWithReport(benchmark::State& state) { Crash(state, true); }
void BM_CrashWithoutReport(benchmark::State& state) { Crash(state, false); }

BENCHMARK(BM_CrashWithReport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CrashWithoutReport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
