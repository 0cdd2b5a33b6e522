// Start-up with fixture plug-ins against bare loads of the same modules, and
// a package installation against unzip of the same archive.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/plugins/PluginPrompts.h"
#include "helvar/Log.h"
#include "helvar/PluginManager.h"
#include "helvar/Utils.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixture = std::string(HLV_PLUGIN_FIXTURE_DIR) + "/good/addon64.so";
// Started modules stay loaded for good, so every start gets fresh copies;
// the iteration count stays small to keep the number of loaded modules low.
constexpr int kStartIterations = 20;

// Creates a new, uniquely named folder; mkdtemp fills in the X characters in place, so the pattern
// must be a writable array.
std::string TempFolder() {
  char pattern[] = "/tmp/hlv-plugin-bench-XXXXXX";
  return mkdtemp(pattern);
}

// A program folder with `count` copies of the fixture module.
std::string ProgramWith(int count) {
  const std::string program = TempFolder();
  fs::create_directories(program + "/Plugins");
  fs::create_directories(program + "/Configs");
  for (int i = 0; i < count; ++i) {
    const std::string folder = program + "/Plugins/p" + std::to_string(i);
    fs::create_directories(folder);
    // A real copy gives each folder its own file. For links to one file dlopen would hand back the
    // module already loaded, and the count would mean nothing.
    fs::copy_file(kFixture, folder + "/addon64.so");
  }
  return program;
}

// Says Yes to every question and drops the results, so an installation runs through without a box
// waiting for a click.
class SilentPrompts final : public Helvar::plugins::PluginPrompts {
 public:
  bool AskYesNo(wxWindow*, const wxString&, const wxString&) override { return true; }
  void Inform(wxWindow*, const wxString&, const wxString&) override {}
  void ShowError(wxWindow*, const wxString&, const wxString&) override {}
};

// The static's initialiser runs once per process, however often the benchmarks call this.
void Quiet() {
  static const bool ready = [] {
    Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::ERROR);
    return Helvar::Utils::Initial();
  }();
  (void)ready;
}

// Times the manager's whole life from Initial to Cleanup. Building and deleting the program folder
// happen while the clock is paused.
void BM_StartPlugins(benchmark::State& state) {
  Quiet();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string program = ProgramWith(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    Helvar::PluginManager::Initial(wxString::FromUTF8(program));
    Helvar::PluginManager* manager = Helvar::PluginManager::GetInstance();
    manager->Startup();
    manager->Config(true);
    manager->Ready();
    Helvar::PluginManager::Cleanup();
    state.PauseTiming();
    fs::remove_all(program);
    state.ResumeTiming();
  }
  state.counters["plugins"] = static_cast<double>(state.range(0));
}
// The run with 0 plug-ins shows the manager's fixed cost, to be subtracted from the others. One
// pass over all three loads 20 * (0 + 10 + 50) = 1200 module copies.
BENCHMARK(BM_StartPlugins)->Arg(0)->Arg(10)->Arg(50)->Iterations(kStartIterations)->Unit(benchmark::kMillisecond);

// Reference: load each module, find one export, unload it again.
void BM_BareModuleLoads(benchmark::State& state) {
  const std::string program = ProgramWith(static_cast<int>(state.range(0)));
  std::vector<std::string> modules;
  for (int i = 0; i < state.range(0); ++i) modules.push_back(program + "/Plugins/p" + std::to_string(i) + "/addon64.so");
  for (auto _ : state) {
    for (const std::string& module : modules) {
      // RTLD_NOW resolves all undefined functions during the load, so the timing includes that
      // work instead of leaving it to a first call.
      void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
      benchmark::DoNotOptimize(dlsym(handle, "DllGetInfo"));
      dlclose(handle);
    }
  }
  fs::remove_all(program);
}
BENCHMARK(BM_BareModuleLoads)->Arg(0)->Arg(10)->Arg(50)->Iterations(kStartIterations)->Unit(benchmark::kMillisecond);

// Built on the first call and then shared, so both package benchmarks unpack the same archive. A
// failed build ends the whole run.
const std::string& BigPackage() {
  static const std::string package = [] {
    const std::string folder = TempFolder();
    const std::string path = folder + "/big.HLV";
    const std::string command = "python3 '" + std::string(HLV_SOURCE_DIR) +
                                "/core/plugins/bench/make_big_package.py' '" + kFixture + "' '" + path + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    return path;
  }();
  return package;
}

// `prompts` lives on this stack frame, so the message boxes must be put back before the function
// returns.
void BM_InstallPackage(benchmark::State& state) {
  Quiet();
  SilentPrompts prompts;
  Helvar::plugins::SetPrompts(&prompts);
  const wxString package = wxString::FromUTF8(BigPackage());
  for (auto _ : state) {
    state.PauseTiming();
    const std::string program = ProgramWith(0);
    Helvar::PluginManager::Initial(wxString::FromUTF8(program));
    state.ResumeTiming();
    if (!Helvar::PluginManager::GetInstance()->InstallPlugin(nullptr, package)) state.SkipWithError("install failed");
    state.PauseTiming();
    Helvar::PluginManager::Cleanup();
    fs::remove_all(program);
    state.ResumeTiming();
  }
  Helvar::plugins::SetPrompts(nullptr);
  // Counts the size of the packed archive, not of the unpacked files; the unzip reference does the
  // same, so the two rates compare.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(BigPackage())));
}
// Wall time, to match the clock of the unzip reference.
BENCHMARK(BM_InstallPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the unzip command into the same kind of folder (wall time:
// the work happens in the child process).
void BM_UnzipPackage(benchmark::State& state) {
  const std::string command = "unzip -q '" + BigPackage() + "' -d ";
  for (auto _ : state) {
    state.PauseTiming();
    const std::string program = ProgramWith(0);
    state.ResumeTiming();
    // The measured time includes starting a shell and the unzip process, a cost the in-process
    // installation doesn't have.
    if (std::system((command + "'" + program + "/Plugins/.temp'").c_str()) != 0) state.SkipWithError("unzip failed");
    state.PauseTiming();
    fs::remove_all(program);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(BigPackage())));
}
BENCHMARK(BM_UnzipPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
