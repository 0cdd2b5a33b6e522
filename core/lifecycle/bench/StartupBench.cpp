// Start-up of the framework (a host program until "Helvar is ready.") beside
// a minimal wx application that opens and closes one frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A program folder with the host and the core libraries, no plug-ins, no
// boot animation and no update check.
const std::string& ProgramFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/hlv-startup-bench-XXXXXX";
    std::string made = mkdtemp(pattern) ? pattern : "/tmp";
    fs::create_directories(made + "/Configs");
    for (const char* file : {HLV_LIFECYCLE_HOST, HLV_CORE_LIBRARY, HLV_RES_LIBRARY})
      fs::copy_file(file, made + "/" + fs::path(file).filename().string(), fs::copy_options::overwrite_existing);
    std::ofstream(made + "/Configs/core.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n"
           "  <config catalog=\"Appearance\"><property key=\"BootAnimate\" value=\"0\"/></config>\n"
           "  <config catalog=\"General\"><property key=\"CheckUpdate\" value=\"0\"/>"
           "<property key=\"StartWithSystem\" value=\"0\"/></config>\n</configuration>\n";
    return made;
  }();
  return folder;
}

// Seconds from starting `command` until a line containing `marker` (or the
// end of its output when the marker is empty).
double SecondsUntil(const std::string& command, const char* marker) {
  const auto start = std::chrono::steady_clock::now();
  double seconds = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[4096];
    while (fgets(line, sizeof line, pipe))
      if (seconds < 0 && *marker && std::strstr(line, marker))
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pclose(pipe);
  }
  if (seconds < 0) seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return seconds;
}

void BM_HelvarStartupToReady(benchmark::State& state) {
  const std::string command = "XDG_CONFIG_HOME='" + ProgramFolder() + "/xdg' '" + ProgramFolder() + "/" +
                              fs::path(HLV_LIFECYCLE_HOST).filename().string() + "'";
  for (auto _ : state) state.SetIterationTime(SecondsUntil(command, "Helvar is ready."));
}

void BM_MinimalWxAppOpenAndCloseFrame(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(SecondsUntil(HLV_MINIMAL_WX_APP " 2>/dev/null", ""));
}

BENCHMARK(BM_HelvarStartupToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MinimalWxAppOpenAndCloseFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
