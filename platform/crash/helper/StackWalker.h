#pragma once
// Modules, stack walks and symbols of a stopped process, through libdwfl.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/crash/helper/CpuContext.h"

struct Dwfl;
struct Dwfl_Module;

namespace hlv::platform::crash {

class TracedProcess;

struct ModuleInfo {
  std::string path;        // the image file
  std::string name;        // its file name
  std::uint64_t base = 0;
  std::uint64_t size = 0;
  int loadResult = 0;      // 0, or libdwfl's error number when the image could not be read
  std::string symbolType;  // "DWARF", "ELF" (symbol table only) or "<nosymbols>"
  std::string symbolFile;  // the separate debug file, else the image
  std::vector<std::uint8_t> buildId;
};

struct FrameInfo {
  std::uint64_t pc = 0;
  std::string function;  // demangled; empty when unknown
  std::uint64_t offset = 0;
  std::string sourceFile;  // empty when unknown
  int line = 0;
  std::string modulePath;  // empty when no module covers pc
  std::string moduleName;
};

class StackWalker {
 public:
  // `process` must stay attached while the walker lives.
  explicit StackWalker(const TracedProcess& process);
  ~StackWalker();
  StackWalker(const StackWalker&) = delete;
  StackWalker& operator=(const StackWalker&) = delete;

  // Where separate debug files are looked for.
  static const char* SearchPath();

  // Reads the module list from /proc/PID/maps. False when it could not.
  bool Open();

  // Sorted by base address.
  std::vector<ModuleInfo> Modules() const;

  // Walks one thread from `start`, innermost frame first. A run of more than
  // `maxRepeats` frames with the same program counter ends the walk.
  std::vector<FrameInfo> Walk(pid_t tid, const CpuContext& start, std::size_t maxRepeats = 1000);

 private:
  friend struct StackWalkerCallbacks;
  FrameInfo Describe(std::uint64_t pc, std::uint64_t lookup) const;

  const TracedProcess& process_;
  Dwfl* dwfl_ = nullptr;
  bool stateAttached_ = false;
  std::map<pid_t, CpuContext> starts_;
};

}  // namespace hlv::platform::crash
