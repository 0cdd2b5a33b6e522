// A 200 MB tree copied from memory (/dev/shm) to the disk beside `cp -r`
// doing the same: the file services should cost little more than cp.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/fileops/FileOperations.h"

namespace {

// 10 folders of 20 files of 1 << 20 bytes each: 200 MiB.
constexpr int kFolders = 10;
constexpr int kFilesPerFolder = 20;
constexpr int kFileBytes = 1 << 20;

struct Scratch {
  Scratch() {
    // mkdtemp writes the final name over the X's, so each pattern is a writable array.
    char source_pattern[] = "/dev/shm/hlv-bench-XXXXXX";
    char target_pattern[] = "/tmp/hlv-bench-XXXXXX";
    source = mkdtemp(source_pattern);
    target = mkdtemp(target_pattern);
    const std::string block(kFileBytes, 'z');
    for (int f = 0; f < kFolders; ++f) {
      const std::string folder = source + "/tree/d" + std::to_string(f);
      std::system(("mkdir -p '" + folder + "'").c_str());
      for (int n = 0; n < kFilesPerFolder; ++n) std::ofstream(folder + "/f" + std::to_string(n)) << block;
    }
  }
  ~Scratch() { std::system(("rm -rf '" + source + "' '" + target + "'").c_str()); }
  void ClearTarget() const { std::system(("rm -rf '" + target + "/tree'").c_str()); }
  std::string source, target;
};

const Scratch& Tree() {
  // Built by the first call and shared by both benchmarks; the destructor removes the folders at
  // exit. The benchmarks call this before their loops, so building is not timed.
  static const Scratch scratch;
  return scratch;
}

void CopyPathTree(benchmark::State& state) {
  const Scratch& tree = Tree();
  for (auto _ : state) {
    state.PauseTiming();
    // Clearing runs with the timer stopped. It must happen every round, as a tree left at the
    // target would meet the next copy.
    tree.ClearTarget();
    state.ResumeTiming();
    std::uint64_t done = 0;
    hlv::platform::CopyPath(tree.source + "/tree", tree.target + "/tree", {}, done, 0);
    benchmark::DoNotOptimize(done);
  }
}

void CpRecursive(benchmark::State& state) {
  const Scratch& tree = Tree();
  const std::string command = "cp -r '" + tree.source + "/tree' '" + tree.target + "/tree'";
  for (auto _ : state) {
    state.PauseTiming();
    // With the old tree in place, cp -r would copy into it, as tree/tree.
    tree.ClearTarget();
    state.ResumeTiming();
    benchmark::DoNotOptimize(std::system(command.c_str()));
  }
}

BENCHMARK(CpRecursive)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CopyPathTree)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
