// One run of `Updater -check 2` against our loopback HTTPS server with no
// update (start to exit, and the child's peak resident size), beside the
// curl program fetching the same list over the same TLS in the same run.
// Needs a display (scripts/bench starts one).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "api/network/tests/HttpServers.h"

extern char** environ;

namespace {

const char* const LIST_PATH = "/zaq-utils/updater/list.php";

// Runs `argv` with its output discarded; false when it did not exit with 0.
// `peakKilobytes` receives the child's peak resident size.
bool RunQuietly(const std::vector<std::string>& argv, long& peakKilobytes) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  peakKilobytes = usage.ru_maxrss;
  return WIFEXITED(status);
}

void Measure(benchmark::State& state, const std::vector<std::string>& argv) {
  long peak = 0;
  for (auto _ : state) {
    if (!RunQuietly(argv, peak)) {
      state.SkipWithError("the program did not end normally");
      break;
    }
  }
  state.counters["peak_rss_MiB"] = peak / 1024.0;
}

void UpdaterNoUpdate(benchmark::State& state) {
  Measure(state, {std::string(HLV_UPDATER_PROGRAM), "-check", "2"});
}

void CurlSameList(benchmark::State& state) {
  Measure(state, {"/usr/bin/curl", "-sf", "-o", "/dev/null", "--cacert", HttpServers::CAFile(),
                  HttpServers::Base(HttpServers::SIGNED) + LIST_PATH});
}

BENCHMARK(UpdaterNoUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(CurlSameList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  setenv("HLV_SOURCE_DIR", HLV_SOURCE_DIR_DEFAULT, 0);
  char folder[] = "/tmp/hlv-updater-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string routes = std::string(folder) + "/routes.json";
  WriteFile(routes, std::string("{\"") + LIST_PATH +
                        "\": {\"body\": \"<updates><update>Core</update><version>0.3.2.44200</version>"
                        "<list></list></updates>\"}}\n");
  HttpServers::Start(routes);
  setenv("HLV_UPDATE_BASE_URL", (HttpServers::Base(HttpServers::SIGNED) + "/zaq-utils/updater/").c_str(), 1);
  setenv("HLV_UPDATE_CA_FILE", HttpServers::CAFile().c_str(), 1);
  benchmark::RunSpecifiedBenchmarks();
  HttpServers::Stop();
  benchmark::Shutdown();
  return 0;
}
