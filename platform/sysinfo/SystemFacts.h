#pragma once
// Readers of the machine's own sources of truth (/proc, /sys, statvfs,
// uname). Each reader that takes `root` reads below that folder ("/" for the
// live system) so tests can hand it a fixture tree.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hlv::platform {

// Processor times in 100 ns units, derived from /proc/stat's USER_HZ ticks:
// idle = idle + iowait; busy = user + nice + system + irq + softirq + steal.
struct CpuTimes {
  std::uint64_t idle = 0;
  std::uint64_t kernel = 0;  // busy + idle, so that kernel + user - idle = busy
  std::uint64_t user = 0;
};

// Per-processor times, one entry per "cpuN" line in order; empty on failure.
std::vector<CpuTimes> ReadCpuTimes(const std::string& root = "/");
unsigned ProcessorCount(const std::string& root = "/");

struct MemoryStatus {
  std::uint64_t totalPhysical = 0, availablePhysical = 0;
  std::uint64_t totalPageFile = 0, availablePageFile = 0;
};
// /proc/meminfo: MemTotal/MemAvailable and SwapTotal/SwapFree.
std::optional<MemoryStatus> ReadMemoryStatus(const std::string& root = "/");

struct AddressSpace {
  std::uint64_t total = 0, available = 0;
};
// The user address space (RLIMIT_AS, or 2^47 when unlimited) and what is
// left of it beside this process's VmSize.
AddressSpace ReadAddressSpace();

struct DiskSpace {
  std::uint64_t freeBytes = 0, totalBytes = 0;
  std::uint32_t freeClusters = 0, totalClusters = 0;  // clamped to 32 bits
};
std::optional<DiskSpace> ReadDiskSpace(const std::string& path);

// Mount points of the real file systems, in /proc/self/mounts order.
std::vector<std::string> ListRealMounts(const std::string& root = "/");

// The power status with the meanings of the system's power-status record.
struct PowerStatus {
  std::uint8_t acLineStatus = 255;     // 0 offline, 1 online, 255 unknown
  std::uint8_t batteryFlag = 255;      // 1 high, 2 low, 4 critical, 8 charging, 128 none, 255 unknown
  std::uint8_t batteryLifePercent = 255;
  std::uint32_t batteryLifeTime = 0xFFFFFFFF;      // seconds, 0xFFFFFFFF unknown
  std::uint32_t batteryFullLifeTime = 0xFFFFFFFF;  // seconds, 0xFFFFFFFF unknown
};
// Reads <root>/sys/class/power_supply.
std::optional<PowerStatus> ReadPowerStatus(const std::string& root = "/");

// PRETTY_NAME and VERSION_ID of <root>/etc/os-release (empty when missing).
struct OsRelease {
  std::string prettyName;
  std::string versionId;
};
std::optional<OsRelease> ReadOsRelease(const std::string& root = "/");

// "model name" of the n-th processor in <root>/proc/cpuinfo.
std::optional<std::string> ReadProcessorName(const std::string& root, unsigned index);

std::string KernelRelease();
// Milliseconds since boot (CLOCK_BOOTTIME).
std::uint64_t BootTimeMs();
// Milliseconds since this process started.
std::uint64_t ProcessUptimeMs();

}  // namespace hlv::platform
