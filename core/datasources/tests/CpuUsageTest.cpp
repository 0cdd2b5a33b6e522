#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "../DataCollection.h"
#include "helvar/Identifiers.h"

namespace Helvar::datasources {
namespace {

// Busy and total ticks per processor, read straight from /proc/stat: the
// outside reference beside our figures.
struct StatSample {
  unsigned long long busy = 0, total = 0;
};
std::vector<StatSample> ReadStat() {
  std::vector<StatSample> samples;
  std::ifstream in("/proc/stat");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, 3, "cpu") != 0 || line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[3])))
      continue;
    std::istringstream fields(line.substr(line.find(' ')));
    unsigned long long v[8] = {};
    for (auto& x : v) fields >> x;
    StatSample s;
    s.busy = v[0] + v[1] + v[2] + v[5] + v[6] + v[7];
    s.total = s.busy + v[3] + v[4];
    samples.push_back(s);
  }
  return samples;
}

std::uint32_t Percent(IData& cpu, std::uint32_t item) {
  std::uint32_t value = 0;
  EXPECT_EQ(cpu.GetValue(item, sizeof value, &value), sizeof value);
  return value;
}

TEST(CpuUsage, PinnedBusyThreadShowsOnItsProcessor) {
  IDataSource* collection = nullptr;
  ASSERT_EQ(ObjectT<DataCollection>::Create(&HLV_MODULE, nullptr, HLV_ID_IDataSource,
                                           reinterpret_cast<void**>(&collection)),
            S_OK);
  IData* cpu = nullptr;
  ASSERT_EQ(collection->GetData(2, &cpu), S_OK);
  const unsigned processors = cpu->GetCount() - 1;
  ASSERT_GE(processors, 1u);
  wchar_t name[16];
  cpu->GetItemName(1, 16, name);
  EXPECT_STREQ(name, L"CPU #0");

  // Pick the processor this test may run on that comes last.
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  unsigned target = 0;
  for (unsigned i = 0; i < processors; ++i)
    if (CPU_ISSET(i, &allowed)) target = i;

  ASSERT_EQ(cpu->Update(0xFFFFFFFF, nullptr), S_OK);
  const std::vector<StatSample> before = ReadStat();
  std::atomic<bool> stop{false};
  std::thread busy([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(target, &one);
    pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    while (!stop.load(std::memory_order_relaxed)) {
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  ASSERT_EQ(cpu->Update(target + 1, nullptr), S_OK);
  const std::vector<StatSample> after = ReadStat();
  stop = true;
  busy.join();

  // One refresh served every processor: each agrees with the reference over
  // the same window, the busy one and the idle ones alike.
  ASSERT_EQ(before.size(), processors);
  ASSERT_EQ(after.size(), processors);
  double sum = 0;
  for (unsigned i = 0; i < processors; ++i) {
    const std::uint32_t figure = Percent(*cpu, i + 1);
    const double reference = 100.0 * (after[i].busy - before[i].busy) /
                             static_cast<double>(after[i].total - before[i].total);
    sum += reference;
    std::printf("CPU #%u busy: ours %u %%, /proc/stat %.1f %%%s\n", i, figure, reference,
                i == target ? " (busy thread)" : "");
    EXPECT_NEAR(figure, reference, 5.0) << "CPU #" << i;
  }
  const std::uint32_t ours = Percent(*cpu, target + 1);
  EXPECT_GE(ours, 90u);
  const std::uint32_t overall = Percent(*cpu, 0);
  std::printf("Overall: ours %u %%, /proc/stat mean %.1f %%\n", overall, sum / processors);
  EXPECT_NEAR(overall, sum / processors, 5.0);

  // A second refresh within a second changes nothing: the values stay put.
  ASSERT_EQ(cpu->Update(0, nullptr), S_OK);
  EXPECT_EQ(Percent(*cpu, target + 1), ours);

  // Microseconds of busy time over the same window, bounded by the window.
  ASSERT_EQ(cpu->SetParam(target + 1, L"\u00B5s"), S_OK);
  std::uint32_t busyUs = Percent(*cpu, target + 1), windowUs = 0;
  ASSERT_EQ(cpu->GetMaximum(target + 1, 4, &windowUs), 4u);
  EXPECT_GT(windowUs, 1000000u);
  EXPECT_LE(busyUs, windowUs);
  EXPECT_EQ(cpu->Update(processors + 1, nullptr), E_FAIL);

  cpu->Release();
  EXPECT_EQ(collection->Release(), 0u);
}

}  // namespace
}  // namespace Helvar::datasources
