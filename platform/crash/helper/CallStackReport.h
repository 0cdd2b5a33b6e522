#pragma once
// The readable crash report "_call_stack.log": environment, loaded modules,
// the fault module and the call stacks, 8-bit text with CR LF line ends.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/crash/helper/StackWalker.h"

namespace hlv::platform::crash {

struct ReportEnvironment {
  std::string searchPath;
  int options = 0;
  std::string userName;
  unsigned osMajor = 0, osMinor = 0, osBuild = 0;
  std::string osDescription;
};

struct ThreadStack {
  pid_t tid = 0;
  std::vector<FrameInfo> frames;
};

// The machine's own facts for the environment line.
ReportEnvironment ReadEnvironment(const std::string& searchPath, int options, uid_t user);

// `crashed` comes first as "Call Stack:"; every other thread follows under
// "Call Stack (thread N):". `faultModule` may be null.
std::string FormatCallStackReport(const ReportEnvironment& environment, const std::vector<ModuleInfo>& modules,
                                  const ModuleInfo* faultModule, const ThreadStack& crashed,
                                  const std::vector<ThreadStack>& others);

// One report line: at most 1023 characters, `%p`-style addresses as 16
// upper-case hexadecimal digits.
std::string FormatFrameLine(const FrameInfo& frame);

}  // namespace hlv::platform::crash
