// The file system's hot paths as pages call them, through the library's fs
// module (statSync, openSync+closeSync, readFileSync of 16 MiB, a
// 10,000-entry readdirSync, 10,000 chained and 10,000 parallel fs.stat, a
// 50 MiB copy in 64 KiB fs.read/fs.write), each beside the same script
// under the reference node (Node4_*, timed by node itself) and beside the
// bare syscalls (Raw_*). Times are per batch: 1,000 calls for the sync
// cases. Prints a table of the ratios to the reference at the end.
#include "cef/renderer_thread.h"
#include "host/inert_window.h"
#include "host/window_script.h"
#include "src/corvane_app.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class BenchFrame : public CefFrame {
 public:
  CefString GetURL() override { return "file:///tmp/fs_bench.html"; }
  int64_t GetIdentifier() override { return 1; }
  IMPLEMENT_REFCOUNTING(BenchFrame);
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder with "file" (16 MiB), "big" (50 MiB) and "many" (10,000 empty
// files), made once.
const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/webhost-fs-bench-XXXXXX";
    std::string path = mkdtemp(pattern);
    std::ofstream(path + "/file") << std::string(16 << 20, 'x');
    std::ofstream(path + "/big") << std::string(50 << 20, 'y');
    mkdir((path + "/many").c_str(), 0755);
    for (int i = 0; i < 10000; ++i) close(creat((path + "/many/" + std::to_string(i)).c_str(), 0644));
    return path;
  }();
  return folder;
}

std::string Script() {
  return "var dir = '" + Folder() + "';\n" + ReadText(HLV_FS_BENCH_SCRIPT);
}

// One page with fs_bench.js evaluated, for the whole run.
class Page {
 public:
  Page() : app_(new CorvaneApp), renderer_("", app_.get()) {
    app_->OnRenderThreadCreated(nullptr);
    app_->OnWebKitInitialized();
    // The bootstrap binds the window's timers and unload event.
    context_ = renderer_.CreateContext(new BenchFrame, [](CefRefPtr<CefV8Context> page) {
      InstallWindowScript(page, new InertWindowNatives, "file:///tmp/fs_bench.html", "");
    });
    context_->Enter();
    Eval(Script());
  }
  void Eval(const std::string& code) {
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    if (!context_->Eval(code, result, exception)) std::abort();
  }
  // Runs code that posts requests, then the renderer until all are done.
  void EvalAndWait(const std::string& code) {
    Eval(code);
    renderer_.Run();
  }

 private:
  CefRefPtr<CorvaneApp> app_;
  RendererThread renderer_;
  CefRefPtr<CefV8Context> context_;
};

Page& ThePage() {
  static Page* page = new Page;
  return *page;
}

// The reference node's seconds per case, measured once.
const std::map<std::string, double>& Node4Seconds() {
  static const std::map<std::string, double> seconds = [] {
    std::map<std::string, double> result;
    const std::string script = Folder() + "/bench.js";
    std::ofstream(script) << Script();
    FILE* pipe = popen((std::string(HLV_NODE4_EXECUTABLE) + " " + script).c_str(), "r");
    std::string out;
    char chunk[512];
    while (pipe && fgets(chunk, sizeof chunk, pipe)) out += chunk;
    if (pipe) pclose(pipe);
    // {"name":seconds,...}
    for (size_t at = out.find('"'); at != std::string::npos; at = out.find('"', at)) {
      const size_t end = out.find('"', at + 1);
      result[out.substr(at + 1, end - at - 1)] = std::atof(out.c_str() + end + 2);
      at = out.find_first_of(",}", end);
    }
    return result;
  }();
  return seconds;
}

void Node4(benchmark::State& state, const char* name) {
  const auto found = Node4Seconds().find(name);
  if (found == Node4Seconds().end()) return state.SkipWithError("the reference node gave no time");
  for (auto _ : state) state.SetIterationTime(found->second);
}

// One host case beside the reference node's time for it, for the table
// printed at the end.
struct Row {
  std::string name;
  double host_seconds, node_seconds, aim;
};
std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

// Runs body once per iteration, timing it; notes the mean beside the
// reference's time under node_key, the ratio allowed being aim.
template <typename Body>
void TimedAgainstNode4(benchmark::State& state, const char* node_key, double aim, Body body) {
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const auto node = Node4Seconds().find(node_key);
  if (state.iterations() == 0 || node == Node4Seconds().end()) return;
  const double mean = total / static_cast<double>(state.iterations());
  state.counters["x_reference"] = mean / node->second;
  // The framework may run a case more than once; the last run counts.
  const Row row{node_key, mean, node->second, aim};
  for (Row& earlier : Rows())
    if (earlier.name == row.name) return void(earlier = row);
  Rows().push_back(row);
}

void Host(benchmark::State& state, const char* code, const char* node_key, double aim) {
  ThePage().Eval(code);  // warm-up
  TimedAgainstNode4(state, node_key, aim, [code] { ThePage().Eval(code); });
}

void HostAsync(benchmark::State& state, const char* code, const char* node_key, double aim) {
  TimedAgainstNode4(state, node_key, aim, [code] { ThePage().EvalAndWait(code); });
}

void RawStat(benchmark::State& state) {
  const std::string path = Folder() + "/file";
  struct stat record;
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(stat(path.c_str(), &record));
}

void RawOpenClose(benchmark::State& state) {
  const std::string path = Folder() + "/file";
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) close(open(path.c_str(), O_RDONLY));
}

void RawReadFile16(benchmark::State& state) {
  const std::string path = Folder() + "/file";
  std::vector<char> bytes(16 << 20);
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY);
    size_t done = 0;
    for (ssize_t n; done < bytes.size() && (n = pread(fd, &bytes[done], bytes.size() - done, done)) > 0;)
      done += n;
    close(fd);
  }
}

void RawReaddir(benchmark::State& state) {
  const std::string path = Folder() + "/many";
  for (auto _ : state) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
  }
}

// The aim of every case: within 1.2 times the reference.
constexpr double kAim = 1.2;
#define HLV_FS_CASE(name, host_call, node_key, raw)                                     \
  BENCHMARK_CAPTURE(Host, name, host_call, node_key, kAim)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(Node4, name, node_key)->UseManualTime()->Unit(benchmark::kMicrosecond); \
  BENCHMARK(raw)->Unit(benchmark::kMicrosecond);

HLV_FS_CASE(statSync_x1000, "statBatch(1000)", "statBatch", RawStat)
HLV_FS_CASE(openCloseSync_x1000, "openCloseBatch(1000)", "openCloseBatch", RawOpenClose)
HLV_FS_CASE(readFileSync_16MiB, "readFile16()", "readFile16", RawReadFile16)
HLV_FS_CASE(readdirSync_10000, "readdirBig()", "readdirBig", RawReaddir)
#undef HLV_FS_CASE

BENCHMARK_CAPTURE(HostAsync, statChain_x10000, "asyncChain(10000)", "asyncChain", kAim)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Node4, statChain_x10000, "asyncChain")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostAsync, statParallel_x10000, "asyncParallel(10000)", "asyncParallel", kAim)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Node4, statParallel_x10000, "asyncParallel")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostAsync, copy_50MiB, "copyBig()", "copyBig", kAim)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Node4, copy_50MiB, "copyBig")->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintTable() {
  if (Rows().empty()) return;
  std::printf("\n%-16s %14s %14s %8s %6s\n", "fs case", "web host ms", "node 4.3.1 ms", "ratio", "aim");
  for (const Row& row : Rows()) {
    const double ratio = row.host_seconds / row.node_seconds;
    std::printf("%-16s %14.3f %14.3f %8.2f %6s\n", row.name.c_str(), row.host_seconds * 1e3,
                row.node_seconds * 1e3, ratio, ratio <= row.aim ? "met" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  benchmark::Shutdown();
  return 0;
}
