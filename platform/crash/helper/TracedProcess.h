#pragma once
// A crashed process held still from outside: every thread attached with
// ptrace and stopped, its memory readable through /proc. Detaches on
// destruction, so the process can go on to its end.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/crash/helper/CpuContext.h"

namespace hlv::platform::crash {

// The address range of one line of /proc/PID/maps.
struct Mapping {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

class TracedProcess {
 public:
  explicit TracedProcess(pid_t pid);
  ~TracedProcess();
  TracedProcess(const TracedProcess&) = delete;
  TracedProcess& operator=(const TracedProcess&) = delete;

  // Stops every thread. False when not even one thread could be attached.
  bool Attach();

  pid_t Pid() const { return pid_; }
  // Attached threads in the order /proc lists them.
  const std::vector<pid_t>& Threads() const { return threads_; }
  std::optional<CpuContext> Registers(pid_t tid) const;

  // Reads `size` bytes at `address`; false unless all could be read.
  bool Read(std::uint64_t address, void* out, std::size_t size) const;
  // Reads as much of the range as is mapped from its start on.
  std::size_t ReadSome(std::uint64_t address, void* out, std::size_t size) const;

  std::vector<Mapping> Mappings() const;

 private:
  bool AttachThread(pid_t tid);

  pid_t pid_;
  int memory_ = -1;
  std::vector<pid_t> threads_;
};

}  // namespace hlv::platform::crash
