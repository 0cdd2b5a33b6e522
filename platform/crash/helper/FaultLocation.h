#pragma once
// Where a crash happened, for the report's fault module and the dump's
// exception address.
#include <cstdint>
#include <vector>

#include "platform/crash/helper/StackWalker.h"

namespace hlv::platform::crash {

// A fault the processor raised (si_code > 0) happened at the crashed
// instruction, the first frame. A signal the process sent itself (abort, an
// uncaught exception) is blamed on the first frame that is neither the C/C++
// run-time nor this crash machinery, since that code asked to end.
std::uint64_t FaultAddress(int signalCode, const std::vector<FrameInfo>& crashedFrames);

// The module that holds `address`, or null.
const ModuleInfo* ModuleAt(const std::vector<ModuleInfo>& modules, std::uint64_t address);

}  // namespace hlv::platform::crash
