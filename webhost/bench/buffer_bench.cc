// Buffer encodings and search in the web host beside the same cases in the
// reference node (the release whose library modules the host embeds), each
// engine timing itself in script with the cases of buffer_bench.js. Prints a
// table of the ratios at the end: the aim is within 2x of the reference on
// encodings, small buffers (made, sliced, joined) and within 1.5x on search,
// within 3x on element access (b[i], readUInt32LE, writeUInt32LE). Each
// figure is the median of three runs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Case {
  std::string name;
  int size;
  double limit;  // allowed ratio to the reference
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const char* name : {"toString base64", "from base64", "toString hex", "from hex",
                           "toString ucs2", "from ucs2", "toString utf8 (ASCII)", "from utf8 (ASCII)"})
    for (int size : {1 << 10, 64 << 10, 16 << 20}) cases.push_back({name, size, 2.0});
  for (int size : {1, 4, 16, 300}) cases.push_back({"indexOf in 16 MiB", size, 1.5});
  for (const char* name : {"new Buffer", "slice", "concat of 10"}) cases.push_back({name, 16, 2.0});
  for (const char* name : {"readUInt32LE sweep", "writeUInt32LE sweep", "b[i] read sweep", "b[i] write sweep"})
    cases.push_back({name, 1 << 20, 3.0});
  return cases;
}

std::string Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/webhost-buffer-bench-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return folder;
}

std::string Shared() {
  std::ifstream in(HLV_BUFFER_BENCH_JS);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs engine on a script that prints "ns=<nanoseconds per operation>";
// answers that number, or a negative one when the engine failed.
double Measure(const std::string& engine, const std::string& env, const Case& c) {
  const std::string script = Folder() + "/case.js";
  std::ofstream(script) << Shared() << "\nconsole.log('ns=' + measureBufferCase(" << env << "(), '"
                        << c.name << "', " << c.size << "));\n"
                        << (env == "corvaneEnv" ? "window.close();\n" : "");
  const std::string command =
      env == "corvaneEnv" ? Quoted(engine) + " --type=renderer --timeout-ms=120000 --url=file://" + script
                          : Quoted(engine) + " " + Quoted(script);
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::string output;
  char chunk[4096];
  while (size_t n = fread(chunk, 1, sizeof(chunk), pipe)) output.append(chunk, n);
  pclose(pipe);
  size_t at = output.find("ns=");
  if (at == std::string::npos) {
    std::fprintf(stderr, "%s failed on %s/%d:\n%s\n", engine.c_str(), c.name.c_str(), c.size, output.c_str());
    return -1;
  }
  return std::atof(output.c_str() + at + 3);
}

// The median of three runs of Measure: one run of either engine can land on
// a busy moment of a shared machine. Negative when a run failed.
double MedianMeasure(const std::string& engine, const std::string& env, const Case& c) {
  double runs[3];
  for (double& ns : runs)
    if ((ns = Measure(engine, env, c)) < 0) return ns;
  std::sort(runs, runs + 3);
  return runs[1];
}

std::map<std::string, double>& Reference() {
  static std::map<std::string, double> results;
  return results;
}

std::string Key(const Case& c) { return c.name + "/" + std::to_string(c.size); }

void BM_Node4Reference(benchmark::State& state, Case c) {
  for (auto _ : state) {
    double ns = MedianMeasure(HLV_NODE4, "nodeEnv", c);
    if (ns < 0) return state.SkipWithError("the reference node failed");
    Reference()[Key(c)] = ns;
    state.SetIterationTime(ns * 1e-9);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c.size);
}

struct Row {
  Case c;
  double ours, reference;
};
std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

void BM_WebHost(benchmark::State& state, Case c) {
  for (auto _ : state) {
    double ns = MedianMeasure(HLV_WEBHOST, "corvaneEnv", c);
    if (ns < 0) return state.SkipWithError("the web host failed");
    state.SetIterationTime(ns * 1e-9);
    auto reference = Reference().find(Key(c));
    if (reference != Reference().end()) {
      state.counters["x_reference"] = ns / reference->second;
      Rows().push_back({c, ns, reference->second});
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c.size);
}

void PrintTable() {
  if (Rows().empty()) return;
  std::printf("\n%-24s %10s %14s %14s %8s %6s\n", "buffer case", "size", "web host ns", "node 4.3.1 ns",
              "ratio", "aim");
  for (const Row& row : Rows()) {
    double ratio = row.ours / row.reference;
    std::printf("%-24s %10d %14.0f %14.0f %8.2f %6s\n", row.c.name.c_str(), row.c.size, row.ours,
                row.reference, ratio, ratio <= row.c.limit ? "met" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : Cases()) {
    // The reference first, so each web-host entry can show its ratio.
    benchmark::RegisterBenchmark(("node4.3.1/" + Key(c)).c_str(), BM_Node4Reference, c)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("webhost/" + Key(c)).c_str(), BM_WebHost, c)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  benchmark::Shutdown();
  return 0;
}
