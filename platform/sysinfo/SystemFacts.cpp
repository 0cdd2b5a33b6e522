/*
 * Turns what the kernel and the distribution publish as text or through system calls into plain
 * structs, numbers and strings. Readers that take a root build their path with Join, then pick
 * fields out of a whole small file or a line stream; the others ask the running system directly.
 * Nothing read is cached, so two calls in a row can give different figures. A source that cannot
 * be read shows as an empty optional, an empty or zero result, or a default, depending on the
 * reader.
 */
#include "platform/sysinfo/SystemFacts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace hlv::platform {
namespace {

// The path must start with a slash, because only a trailing one of the root is dropped: "/tmp/x/"
// and "/proc/stat" give "/tmp/x/proc/stat".
std::string Join(const std::string& root, const char* path) {
  if (root.empty() || root == "/") return path;
  std::string out = root;
  if (out.back() == '/') out.pop_back();
  return out + path;
}

// /proc and /sys files are small and generated on read: one read(2) loop
// into a string, no stream machinery.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Only a failed open gives nullopt; an empty file gives an empty string.
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[8192];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    // A signal can interrupt the read before any data arrives; without the retry the text would
    // end early.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return text;
}

// The number after "<key>" at the start of a line ("MemTotal:   123 kB").
bool FindNumber(const std::string& text, const char* key, std::uint64_t& value) {
  const size_t keyLength = std::strlen(key);
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    // A hit inside a longer name or further along a line does not count, and the search resumes
    // one character on.
    if (at != 0 && text[at - 1] != '\n') continue;
    char* end = nullptr;
    value = std::strtoull(text.c_str() + at + keyLength, &end, 10);
    // If no digits follow the key, strtoull leaves the end pointer at its start. The result is
    // then false, although the value has already been overwritten with 0.
    return end != text.c_str() + at + keyLength;
  }
  return false;
}

std::string Trim(std::string text) {
  const char* space = " \t\r\n";
  text.erase(0, text.find_first_not_of(space));
  size_t end = text.find_last_not_of(space);
  // A text of blanks only has no last character to keep, so it is cut to nothing.
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Three octal digits at `at` (the kernel's escape of a blank or a backslash).
bool IsOctalEscape(const std::string& text, size_t at) {
  // The caller must make sure that three characters exist from this position on.
  for (size_t i = at; i < at + 3; ++i)
    if (text[i] < '0' || text[i] > '7') return false;
  // A first digit up to 3 keeps the value within one byte: 377 is 255, while 400 would be 256.
  return text[at] <= '3';
}

// Saturates instead of wrapping: 2^32 becomes 0xFFFFFFFF, not 0.
std::uint32_t Clamp32(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFFu));
}

}  // namespace

std::vector<CpuTimes> ReadCpuTimes(const std::string& root) {
  std::vector<CpuTimes> cpus;
  std::ifstream in(Join(root, "/proc/stat"));
  long ticks = sysconf(_SC_CLK_TCK);
  if (!in || ticks <= 0) return cpus;
  // At 100 ticks per second one tick is 100000 units of 100 ns.
  const std::uint64_t scale = 10000000ull / static_cast<std::uint64_t>(ticks);  // ticks -> 100 ns
  std::string line;
  while (std::getline(in, line)) {
    // Only "cpuN" lines: the aggregate "cpu " line is rebuilt by the caller.
    if (line.compare(0, 3, "cpu") != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
    // Reading starts at the blank after "cpuN", so the processor's own number is not taken for the
    // user time.
    std::istringstream fields(line.substr(line.find(' ')));
    // Columns that a line lacks stay 0, so a shorter line still yields an entry.
    std::uint64_t user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    fields >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
    CpuTimes t;
    t.idle = (idle + iowait) * scale;
    t.user = (user + nice) * scale;
    // Idle time is counted into the kernel time: 6 busy ticks and 45 idle ones give 51. A caller
    // has to subtract idle to get the load.
    t.kernel = (system + irq + softirq + steal) * scale + t.idle;
    cpus.push_back(t);
  }
  return cpus;
}

unsigned ProcessorCount(const std::string& root) {
  // Counts the "cpuN" lines, so an unreadable stat file gives 0, which callers must not divide by.
  return static_cast<unsigned>(ReadCpuTimes(root).size());
}

std::optional<MemoryStatus> ReadMemoryStatus(const std::string& root) {
  auto meminfo = ReadSmallFile(Join(root, "/proc/meminfo"));
  if (!meminfo) return std::nullopt;
  MemoryStatus status;
  std::uint64_t kib = 0;
  // Both physical figures are required, while missing swap lines just leave the page file figures
  // at 0.
  if (!FindNumber(*meminfo, "MemTotal:", kib)) return std::nullopt;
  status.totalPhysical = kib * 1024;
  if (!FindNumber(*meminfo, "MemAvailable:", kib)) return std::nullopt;
  status.availablePhysical = kib * 1024;
  if (FindNumber(*meminfo, "SwapTotal:", kib)) status.totalPageFile = kib * 1024;
  if (FindNumber(*meminfo, "SwapFree:", kib)) status.availablePageFile = kib * 1024;
  return status;
}

AddressSpace ReadAddressSpace() {
  AddressSpace space;
  rlimit limit{};
  space.total = 1ull << 47;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) space.total = limit.rlim_cur;
  std::uint64_t kib = 0, vmSize = 0;
  // If the status file cannot be read, the size stays 0 and the whole space is reported as
  // available.
  if (auto self = ReadSmallFile("/proc/self/status"); self && FindNumber(*self, "VmSize:", kib)) vmSize = kib * 1024;
  // A limit set below the size already mapped would make the unsigned subtraction wrap, so the
  // result stops at 0.
  space.available = space.total > vmSize ? space.total - vmSize : 0;
  return space;
}

std::optional<DiskSpace> ReadDiskSpace(const std::string& path) {
  struct statvfs fs {};
  if (statvfs(path.empty() ? "." : path.c_str(), &fs) != 0) return std::nullopt;
  DiskSpace space;
  // Block counts are in units of f_frsize, not f_bsize. The free count includes blocks reserved
  // for the superuser.
  space.freeBytes = static_cast<std::uint64_t>(fs.f_bfree) * fs.f_frsize;
  space.totalBytes = static_cast<std::uint64_t>(fs.f_blocks) * fs.f_frsize;
  // The byte figures above use the full counts; only these two saturate on very large file
  // systems.
  space.freeClusters = Clamp32(fs.f_bfree);
  space.totalClusters = Clamp32(fs.f_blocks);
  return space;
}

std::vector<std::string> ListRealMounts(const std::string& root) {
  // Pseudo and internal file systems hold no user data.
  static const std::set<std::string> kVirtual = {
      "proc",     "sysfs",     "devtmpfs", "devpts",    "tmpfs",   "cgroup",     "cgroup2",
      "securityfs", "pstore",  "debugfs",  "tracefs",   "configfs", "fusectl",   "mqueue",
      "hugetlbfs", "bpf",      "autofs",   "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",
      "ramfs",    "overlay",   "squashfs", "fuse.gvfsd-fuse", "fuse.portal"};
  std::vector<std::string> mounts;
  std::ifstream in(Join(root, "/proc/self/mounts"));
  std::string device, point, type, rest;
  // Splitting at blanks works because blanks inside a name are escaped; getline swallows the
  // options and the two numbers at the end.
  while (in >> device >> point >> type && std::getline(in, rest)) {
    if (kVirtual.count(type)) continue;
    // /proc/self/mounts escapes blanks as octal (\040).
    std::string decoded;
    for (size_t i = 0; i < point.size(); ++i) {
      if (point[i] == '\\' && i + 3 < point.size() && IsOctalEscape(point, i + 1)) {
        // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a blank.
        decoded += static_cast<char>((point[i + 1] - '0') * 64 + (point[i + 2] - '0') * 8 + (point[i + 3] - '0'));
        i += 3;
      } else {
        decoded += point[i];
      }
    }
    // A folder mounted over more than once is listed once, at its first position.
    if (std::find(mounts.begin(), mounts.end(), decoded) == mounts.end()) mounts.push_back(decoded);
  }
  return mounts;
}

std::optional<PowerStatus> ReadPowerStatus(const std::string& root) {
  const std::string folder = Join(root, "/sys/class/power_supply");
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> supplies;
  while (dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') supplies.push_back(entry->d_name);
  closedir(dir);
  // readdir gives no fixed order. Sorting makes the choice of battery repeatable, since the loop
  // takes the first one by name: BAT0 before BAT1.
  std::sort(supplies.begin(), supplies.end());

  auto read = [&](const std::string& supply, const char* field) {
    // A missing field reads as empty text, which matches no type or state and is no number.
    return Trim(ReadSmallFile(folder + "/" + supply + "/" + field).value_or(""));
  };
  auto number = [&](const std::string& supply, const char* field) -> std::optional<std::uint64_t> {
    std::string text = read(supply, field);
    // strtoull alone would accept a sign and wrap "-5" to a huge number, so anything but digits is
    // refused first.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::strtoull(text.c_str(), nullptr, 10);
  };

  PowerStatus status;
  bool sawMains = false, mainsOnline = false, sawBattery = false;
  for (const auto& supply : supplies) {
    std::string type = read(supply, "type");
    if (read(supply, "scope") == "Device") continue;  // a mouse's or headset's battery
    if (type == "Mains" || type == "USB") {
      sawMains = true;
      // One supply that is online is enough, whatever the others say.
      mainsOnline = mainsOnline || number(supply, "online").value_or(0) == 1;
      continue;
    }
    if (type != "Battery" || sawBattery) continue;
    sawBattery = true;
    std::string state = read(supply, "status");
    auto capacity = number(supply, "capacity");
    if (capacity) {
      // Values above 100 pass through as they are; the cap only keeps the number within the byte.
      status.batteryLifePercent = static_cast<std::uint8_t>(std::min<std::uint64_t>(*capacity, 255));
      std::uint8_t flag = 0;
      // From 33 to 66 percent no level bit is set, so 50 while charging gives 8. At 3 percent the
      // low and critical bits combine to 6.
      if (*capacity > 66) flag = 1;
      if (*capacity < 33) flag = 2;
      if (*capacity < 5) flag |= 4;
      if (state == "Charging") flag |= 8;
      status.batteryFlag = flag;
    }
    if (state == "Discharging") {
      // Energy (uWh / uW) or charge (uAh / uA) counters, whichever the driver offers.
      auto now = number(supply, "energy_now");
      auto full = number(supply, "energy_full");
      auto rate = number(supply, "power_now");
      // The three counters are replaced together, because energy divided by a current would not
      // give a time.
      if (!now || !rate) {
        now = number(supply, "charge_now");
        full = number(supply, "charge_full");
        rate = number(supply, "current_now");
      }
      if (now && rate && *rate > 0) {
        // 40000000 uWh at 10000000 uW gives 4 hours, or 14400 seconds. A rate of 0 is excluded
        // above, which leaves the time unknown.
        status.batteryLifeTime = Clamp32(*now * 3600 / *rate);
        if (full) status.batteryFullLifeTime = Clamp32(*full * 3600 / *rate);
      }
      if (!sawMains) status.acLineStatus = 0;
    } else if (!sawMains && (state == "Charging" || state == "Full" || state == "Not charging")) {
      status.acLineStatus = 1;
    }
  }
  if (!sawBattery) status.batteryFlag = 128;
  // Mains entries have the last word and replace what the battery's state suggested, even if they
  // sort after the battery.
  if (sawMains) status.acLineStatus = mainsOnline ? 1 : 0;
  // A machine with neither a battery nor a mains supply entry runs on mains.
  else if (!sawBattery) status.acLineStatus = 1;
  return status;
}

std::optional<OsRelease> ReadOsRelease(const std::string& root) {
  auto text = ReadSmallFile(Join(root, "/etc/os-release"));
  // The copy under /usr/lib is consulted only when the one in /etc cannot be opened; the two are
  // never merged.
  if (!text) text = ReadSmallFile(Join(root, "/usr/lib/os-release"));
  if (!text) return std::nullopt;
  OsRelease release;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = Trim(line.substr(eq + 1));
    // Quotes go only as a matching pair; the length check keeps a lone quote from counting as both
    // ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    if (key == "PRETTY_NAME") release.prettyName = value;
    else if (key == "VERSION_ID") release.versionId = value;
  }
  return release;
}

std::optional<std::string> ReadProcessorName(const std::string& root, unsigned index) {
  std::ifstream in(Join(root, "/proc/cpuinfo"));
  if (!in) return std::nullopt;
  std::string line;
  unsigned seen = 0;
  while (std::getline(in, line)) {
    if (line.compare(0, 10, "model name") != 0) continue;
    // Counts "model name" lines, not the "processor" numbers: index 1 skips the first such line
    // and takes the second.
    if (seen++ != index) continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos) return std::nullopt;
    return Trim(line.substr(colon + 1));
  }
  return std::nullopt;
}

std::string KernelRelease() {
  utsname name{};
  return uname(&name) == 0 ? name.release : "";
}

std::uint64_t BootTimeMs() {
  // This clock also runs while the machine is suspended, as does the start time that
  // ProcessUptimeMs subtracts from it.
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

std::uint64_t ProcessUptimeMs() {
  // Field 22 of /proc/self/stat: start time in ticks after boot.
  auto text = ReadSmallFile("/proc/self/stat");
  long ticks = sysconf(_SC_CLK_TCK);
  if (!text || ticks <= 0) return 0;
  // The program name in parentheses may itself hold blanks and parentheses, so the last one marks
  // its end. Two characters further on begins field 3, where the count below starts.
  size_t close = text->rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text->substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) {
      // At 100 ticks per second, a start at tick 5000 is 50000 ms after boot.
      std::uint64_t startMs = std::strtoull(field.c_str(), nullptr, 10) * 1000 / static_cast<std::uint64_t>(ticks);
      std::uint64_t bootMs = BootTimeMs();
      return bootMs > startMs ? bootMs - startMs : 0;
    }
  }
  return 0;
}

}  // namespace hlv::platform
