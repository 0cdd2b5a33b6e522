#pragma once
// Writes the crash as a minidump: system, exception, threads with their
// registers and stacks, and the loaded modules.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/crash/helper/CpuContext.h"
#include "platform/crash/helper/StackWalker.h"

namespace hlv::platform::crash {

struct DumpThread {
  pid_t tid = 0;
  CpuContext context;
  std::uint64_t stackStart = 0;  // address of stack[0]
  std::vector<std::uint8_t> stack;
};

struct DumpContent {
  pid_t pid = 0;
  pid_t crashedTid = 0;
  int signal = 0;
  int code = 0;
  std::uint64_t exceptionAddress = 0;
  std::vector<DumpThread> threads;  // must hold the crashed thread
  std::vector<ModuleInfo> modules;
};

std::vector<std::uint8_t> BuildMiniDump(const DumpContent& content);
// Replaces `path`. False when the file could not be written whole.
bool WriteMiniDump(const std::string& path, const DumpContent& content);

}  // namespace hlv::platform::crash
