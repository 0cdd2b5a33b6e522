// Start-up of a page's runtime beside the reference node starting empty:
// the whole web host process for a page that reads cvjs and requires fs,
// with the page's own timings of the bootstrap (context to cvjs, and to fs
// required) as counters, and `node -e 0` of the packaged reference node.
// The aim is under 100 ms to cvjs and to fs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs command, answers its standard output ("" when it could not start).
std::string Output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string output;
  char chunk[4096];
  while (size_t n = fread(chunk, 1, sizeof(chunk), pipe)) output.append(chunk, n);
  pclose(pipe);
  return output;
}

double Field(const std::string& output, const std::string& name) {
  size_t at = output.find(name + "=");
  return at == std::string::npos ? -1 : std::atof(output.c_str() + at + name.size() + 1);
}

void BM_PageStartsRuntime(benchmark::State& state) {
  const std::string command = std::string("'") + HLV_WEBHOST +
                              "' --type=renderer --timeout-ms=10000 --url=file://" +
                              HLV_BOOTSTRAP_PAGE + " 2>&1";
  double cvjs_ms = 0;
  double fs_ms = 0;
  for (auto _ : state) {
    std::string output = Output(command);
    double cvjs = Field(output, "cvjs_ms");
    double fs = Field(output, "fs_ms");
    if (cvjs < 0 || fs < 0) {
      state.SkipWithError(("the page failed: " + output).c_str());
      return;
    }
    cvjs_ms += cvjs;
    fs_ms += fs;
  }
  state.counters["cvjs_ms"] = benchmark::Counter(cvjs_ms, benchmark::Counter::kAvgIterations);
  state.counters["fs_ms"] = benchmark::Counter(fs_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageStartsRuntime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Reference: the packaged node starting and ending with nothing to do.
void BM_ReferenceNodeEmpty(benchmark::State& state) {
  const std::string command = std::string("'") + HLV_NODE4 + "' -e 0 2>&1";
  for (auto _ : state) benchmark::DoNotOptimize(Output(command));
}
BENCHMARK(BM_ReferenceNodeEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
