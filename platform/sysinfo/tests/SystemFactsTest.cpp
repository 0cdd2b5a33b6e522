/*
 * Tests the readers in two ways: against fixture trees written below a temporary root, and against
 * the live machine. The fixture tests write files in the format of the kernel or the distribution,
 * pass that root to a reader and compare the result with figures worked out by hand. The live
 * tests compare memory and disk figures with those of free, df and stat, so they need these
 * commands, and the disk test also needs the right to mount.
 */
#include "platform/sysinfo/SystemFacts.h"
#include "platform/sysinfo/tests/FixtureFolder.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace hlv::platform;

namespace {

using FixtureRoot = hlv::testing::FixtureFolder;
using hlv::testing::CommandOutput;

using PowerFiles = std::map<std::string, std::string>;  // "<supply>/<field>" -> text

// One set of supply files and the status it must produce. 255 and 0xFFFFFFFF are the values that
// stay when the files give no figure.
struct PowerCase {
  const char* name;
  PowerFiles files;
  int ac, flag, percent;
  std::uint32_t lifeTime, fullLifeTime;
};

TEST_F(FixtureRoot, PowerSupplyTable) {
  // In the charge counter row 100000 * 3600 / 1000000 gives 360 seconds left and 4000000 * 3600 /
  // 1000000 gives 14400 for a full battery. Its 3 percent sets both low and critical, 2 + 4 = 6.
  const PowerCase cases[] = {
      {"no battery", {{"AC/type", "Mains"}, {"AC/online", "1"}}, 1, 128, 255, 0xFFFFFFFF, 0xFFFFFFFF},
      {"nothing at all", {}, 1, 128, 255, 0xFFFFFFFF, 0xFFFFFFFF},
      {"charging at 50 %",
       {{"AC/type", "Mains"}, {"AC/online", "1"}, {"BAT0/type", "Battery"}, {"BAT0/status", "Charging"},
        {"BAT0/capacity", "50"}},
       1, 8, 50, 0xFFFFFFFF, 0xFFFFFFFF},
      {"discharging with time left",
       {{"AC/type", "Mains"}, {"AC/online", "0"}, {"BAT0/type", "Battery"}, {"BAT0/status", "Discharging"},
        {"BAT0/capacity", "80"}, {"BAT0/energy_now", "40000000"}, {"BAT0/energy_full", "50000000"},
        {"BAT0/power_now", "10000000"}},
       0, 1, 80, 4 * 3600, 5 * 3600},
      {"charge counters, critical, no mains entry",
       {{"BAT1/type", "Battery"}, {"BAT1/status", "Discharging"}, {"BAT1/capacity", "3"},
        {"BAT1/charge_now", "100000"}, {"BAT1/charge_full", "4000000"}, {"BAT1/current_now", "1000000"}},
       0, 6, 3, 360, 14400},
      {"capacity above 100 is reported raw",
       {{"BAT0/type", "Battery"}, {"BAT0/status", "Full"}, {"BAT0/capacity", "104"}}, 1, 1, 104, 0xFFFFFFFF,
       0xFFFFFFFF},
      {"a mouse battery is not the system's",
       {{"hid-mouse/type", "Battery"}, {"hid-mouse/scope", "Device"}, {"hid-mouse/capacity", "10"}}, 1, 128, 255,
       0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    // Without this a battery from the row before would still be there. The folder is then made
    // anew even for a row without files, because a missing folder gives no status at all.
    fs::remove_all(root_ + "/sys");
    fs::create_directories(root_ + "/sys/class/power_supply");
    // The added line break mirrors how sysfs ends its values, so the reader has to trim before it
    // compares or parses.
    for (const auto& [path, text] : c.files) Write("/sys/class/power_supply/" + path, text + "\n");
    auto status = ReadPowerStatus(root_);
    ASSERT_TRUE(status) << c.name;
    EXPECT_EQ(status->acLineStatus, c.ac) << c.name;
    EXPECT_EQ(status->batteryFlag, c.flag) << c.name;
    EXPECT_EQ(status->batteryLifePercent, c.percent) << c.name;
    EXPECT_EQ(status->batteryLifeTime, c.lifeTime) << c.name;
    EXPECT_EQ(status->batteryFullLifeTime, c.fullLifeTime) << c.name;
  }
  EXPECT_FALSE(ReadPowerStatus(root_ + "/missing"));
}

TEST_F(FixtureRoot, OsReleaseAndProcessorName) {
  // The NAME line must not be taken for PRETTY_NAME, and the quotes must not end up in the values.
  Write("/etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n");
  Write("/proc/cpuinfo",
        "processor\t: 0\nmodel name\t: Fixture CPU A @ 2.00GHz\n\nprocessor\t: 1\nmodel name\t: Fixture CPU B\n");
  auto release = ReadOsRelease(root_);
  ASSERT_TRUE(release);
  EXPECT_EQ(release->prettyName, "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(release->versionId, "12");
  EXPECT_EQ(ReadProcessorName(root_, 0).value_or("?"), "Fixture CPU A @ 2.00GHz");
  EXPECT_EQ(ReadProcessorName(root_, 1).value_or("?"), "Fixture CPU B");
  // There are two processors in the fixture, so index 2 lies just past the end.
  EXPECT_FALSE(ReadProcessorName(root_, 2));
  EXPECT_FALSE(ReadOsRelease(root_ + "/missing"));
}

TEST_F(FixtureRoot, CpuTimesFromProcStat) {
  // user nice system idle iowait irq softirq steal
  Write("/proc/stat", "cpu  9 9 9 9 9 9 9 9\ncpu0 10 2 3 40 5 1 1 1\ncpu1 0 0 0 100 0 0 0 0\nintr 1 2 3\n");
  auto cpus = ReadCpuTimes(root_);
  // The aggregate "cpu" line and the "intr" line must not become entries.
  ASSERT_EQ(cpus.size(), 2u);
  const std::uint64_t tick = 10000000ull / static_cast<std::uint64_t>(sysconf(_SC_CLK_TCK));
  // 40 idle and 5 iowait ticks make 45; below, 10 user and 2 nice make 12.
  EXPECT_EQ(cpus[0].idle, 45 * tick);
  EXPECT_EQ(cpus[0].user, 12 * tick);
  EXPECT_EQ(cpus[0].kernel, (3 + 1 + 1 + 1) * tick + 45 * tick);
  // busy = kernel + user - idle keeps every tick that was not idle
  EXPECT_EQ(cpus[0].kernel + cpus[0].user - cpus[0].idle, 18 * tick);
  // A processor that only idled has equal kernel and idle times, so its load comes out as 0.
  EXPECT_EQ(cpus[1].kernel + cpus[1].user - cpus[1].idle, 0u);
  // Called without a root, this reads the live system rather than the fixture.
  EXPECT_EQ(ProcessorCount(), static_cast<unsigned>(sysconf(_SC_NPROCESSORS_ONLN)));
}

TEST(SystemFacts, PhysicalMemoryAgreesWithFree) {
  auto status = ReadMemoryStatus();
  ASSERT_TRUE(status);
  // The seventh column of free's "Mem:" line is the available memory, the second the total.
  std::string line = CommandOutput("free -b | awk '/^Mem:/ {print $2, $7}'");
  unsigned long long total = 0, available = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "%llu %llu", &total, &available), 2) << line;
  EXPECT_EQ(status->totalPhysical, total);
  double ours = 100.0 * status->availablePhysical / status->totalPhysical;
  double theirs = 100.0 * available / total;
  std::printf("available physical memory: ours %.2f %%, free -b %.2f %%\n", ours, theirs);
  // Available memory moves between the two readings, so two percentage points are allowed; the
  // total has to match exactly.
  EXPECT_NEAR(ours, theirs, 2.0);
  auto space = ReadAddressSpace();
  // The running test has memory mapped, so some of its address space is always taken.
  EXPECT_GT(space.total, space.available);
  EXPECT_GT(space.available, 0u);
}

TEST(SystemFacts, FreshTmpfsHasExactSize) {
  std::string df, statf;
  // Declared outside the block because the tmpfs is unmounted at its end: measurements are taken
  // inside, and the checks follow once the mount is gone.
  std::optional<DiskSpace> space;
  {
    hlv::testing::ScopedTmpfs tmpfs("8m");
    // Skipping returns from the whole test, including the check of the missing folder at its end.
    if (!tmpfs.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const std::string& point = tmpfs.Path();
    space = ReadDiskSpace(point);
    df = CommandOutput("df -B1 --output=size,avail '" + point + "' | tail -1");
    statf = CommandOutput("stat -f -c '%b %f' '" + point + "'");
  }
  ASSERT_TRUE(space);
  EXPECT_EQ(space->totalBytes, 8u * 1024 * 1024);
  // Nothing has been written yet, so free equals total: 8 * 1024 * 1024 = 8388608 bytes.
  EXPECT_EQ(space->freeBytes, 8u * 1024 * 1024);
  unsigned long long size = 0, avail = 0, blocks = 0, freeBlocks = 0;
  ASSERT_EQ(std::sscanf(df.c_str(), "%llu %llu", &size, &avail), 2) << df;
  ASSERT_EQ(std::sscanf(statf.c_str(), "%llu %llu", &blocks, &freeBlocks), 2) << statf;
  EXPECT_EQ(space->totalBytes, size);
  EXPECT_EQ(space->freeBytes, avail);
  EXPECT_EQ(space->totalClusters, blocks);
  EXPECT_EQ(space->freeClusters, freeBlocks);
  EXPECT_FALSE(ReadDiskSpace("/no/such/folder"));
}

TEST_F(FixtureRoot, RealMountsSkipPseudoFileSystems) {
  // Octal 134 is 1 * 64 + 3 * 8 + 4 = 92, a backslash. In \x9z the x is no octal digit, so that
  // name must come through unchanged.
  Write("/proc/self/mounts",
        "proc /proc proc rw 0 0\n/dev/vda1 / ext4 rw 0 0\ntmpfs /run tmpfs rw 0 0\n"
        "/dev/vdb1 /mnt/my\\040disk xfs rw 0 0\noverlay /var/lib/x overlay rw 0 0\n"
        "/dev/vdc1 /mnt/back\\134slash ext4 rw 0 0\n/dev/vdd1 /mnt/odd\\x9z ext4 rw 0 0\n");
  // Octal escapes are decoded; anything else after a backslash stays as written.
  EXPECT_EQ(ListRealMounts(root_),
            (std::vector<std::string>{"/", "/mnt/my disk", "/mnt/back\\slash", "/mnt/odd\\x9z"}));
}

}  // namespace
