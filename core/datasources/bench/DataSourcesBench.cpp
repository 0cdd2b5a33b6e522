// Each source's refresh beside a raw read of the same system file or call.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "../DataCollection.h"
#include "helvar/Identifiers.h"
#include "platform/sysinfo/SystemFacts.h"

namespace Helvar::datasources {
namespace {

// The collection is made on the first call and shared by the benchmarks that follow, so its
// creation is paid for outside their timed loops. The index is the source's position in the
// collection.
IData* Source(std::uint32_t index) {
  static IDataSource* collection = [] {
    IDataSource* created = nullptr;
    ObjectT<DataCollection>::Create(&HLV_MODULE, nullptr, HLV_ID_IDataSource, reinterpret_cast<void**>(&created));
    return created;
  }();
  IData* data = nullptr;
  collection->GetData(index, &data);
  data->Release();  // the collection lives for the whole run
  return data;
}

// Opening and closing are part of each round, and one read takes at most 16384 bytes.
// DoNotOptimize keeps the compiler from dropping the result.
void RawRead(benchmark::State& state, const char* path) {
  char buffer[16384];
  for (auto _ : state) {
    int fd = open(path, O_RDONLY);
    benchmark::DoNotOptimize(read(fd, buffer, sizeof buffer));
    close(fd);
  }
}

// The CPU source throttles to one refresh a second; its refresh is the read
// and averaging of every processor's times.
void BM_CpuRefresh(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(hlv::platform::ReadCpuTimes());
}
void BM_RawProcStat(benchmark::State& state) { RawRead(state, "/proc/stat"); }

void BM_RamUpdate(benchmark::State& state) {
  IData* ram = Source(3);
  for (auto _ : state) benchmark::DoNotOptimize(ram->Update(0, nullptr));
}
void BM_RawProcMeminfo(benchmark::State& state) { RawRead(state, "/proc/meminfo"); }

// The param names the folder to measure; it is "/" here so that BM_RawStatvfs asks about the same
// file system.
void BM_DiskUpdate(benchmark::State& state) {
  IData* disk = Source(4);
  for (auto _ : state) benchmark::DoNotOptimize(disk->Update(0, L"/"));
}
void BM_RawStatvfs(benchmark::State& state) {
  struct statvfs fs {};
  for (auto _ : state) benchmark::DoNotOptimize(statvfs("/", &fs));
}

void BM_PowerUpdate(benchmark::State& state) {
  IData* power = Source(5);
  for (auto _ : state) benchmark::DoNotOptimize(power->Update(0, nullptr));
}
// Only the names in the folder are listed; no file of a supply is opened.
void BM_RawPowerSupplyListing(benchmark::State& state) {
  for (auto _ : state) {
    DIR* dir = opendir("/sys/class/power_supply");
    // Without the folder, a round times just the failed opendir.
    if (dir) {
      // The body is empty because the readdir calls are themselves the work being timed.
      while (readdir(dir)) {
      }
      closedir(dir);
    }
  }
}

// Item 0 also asks for the kernel release and builds the version text, which the raw read does
// not.
void BM_SystemNameUpdate(benchmark::State& state) {
  IData* system = Source(0);
  for (auto _ : state) benchmark::DoNotOptimize(system->Update(0, nullptr));
}
void BM_RawOsRelease(benchmark::State& state) { RawRead(state, "/etc/os-release"); }

BENCHMARK(BM_CpuRefresh);
BENCHMARK(BM_RawProcStat);
BENCHMARK(BM_RamUpdate);
BENCHMARK(BM_RawProcMeminfo);
BENCHMARK(BM_DiskUpdate);
BENCHMARK(BM_RawStatvfs);
BENCHMARK(BM_PowerUpdate);
BENCHMARK(BM_RawPowerSupplyListing);
BENCHMARK(BM_SystemNameUpdate);
BENCHMARK(BM_RawOsRelease);

}  // namespace
}  // namespace Helvar::datasources

BENCHMARK_MAIN();
