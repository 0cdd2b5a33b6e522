/*
 * Picks the address a crash is blamed on and finds the module that holds an address. FaultAddress
 * works on the frames already walked, innermost first.
 */
#include "platform/crash/helper/FaultLocation.h"

#include <string>

namespace hlv::platform::crash {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool IsRuntimeOrCrashMachinery(const FrameInfo& frame) {
  // Prefixes let versioned names such as libc.so.6 match.
  for (const char* runtime : {"libc.so", "libstdc++.so", "libgcc_s.so"}) {
    if (StartsWith(frame.moduleName, runtime)) return true;
  }
  return StartsWith(frame.function, "hlv::platform::crash::");
}

}  // namespace

std::uint64_t FaultAddress(int signalCode, const std::vector<FrameInfo>& crashedFrames) {
  if (crashedFrames.empty()) return 0;
  if (signalCode <= 0) {
    for (const FrameInfo& frame : crashedFrames) {
      if (!IsRuntimeOrCrashMachinery(frame)) return frame.pc;
    }
  }
  // Also reached for a sent signal when every frame is run-time or crash code.
  return crashedFrames.front().pc;
}

const ModuleInfo* ModuleAt(const std::vector<ModuleInfo>& modules, std::uint64_t address) {
  for (const ModuleInfo& module : modules) {
    // The end is exclusive: base 0x1000 with size 0x200 holds 0x11ff but not 0x1200.
    if (address >= module.base && address < module.base + module.size) return &module;
  }
  return nullptr;
}

}  // namespace hlv::platform::crash
