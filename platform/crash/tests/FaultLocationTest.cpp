/*
 * Checks which address a crash is blamed on and which module an address belongs to. FaultAddress
 * gets the signal's si_code and the crashed thread's frames, innermost first; ModuleAt searches a
 * module list by address range. The frames carry made-up addresses, 0x10 to 0x70, so that each
 * result tells which frame was picked.
 */
#include "platform/crash/helper/FaultLocation.h"

#include <gtest/gtest.h>

using namespace hlv::platform::crash;

namespace {

FrameInfo Frame(std::uint64_t pc, const char* module, const char* function) {
  FrameInfo frame;
  frame.pc = pc;
  frame.moduleName = module;
  frame.function = function;
  return frame;
}

// abort() called by the program through the terminate handler.
const std::vector<FrameInfo> kAbortStack = {
    Frame(0x10, "libc.so.6", "__pthread_kill_implementation"),
    Frame(0x20, "libc.so.6", "abort"),
    Frame(0x30, "app", "hlv::platform::crash::(anonymous namespace)::OnTerminate()"),
    Frame(0x40, "libstdc++.so.6.0.30", "std::terminate()"),
    Frame(0x50, "libgcc_s.so.1", "_Unwind_RaiseException"),
    Frame(0x60, "libplugin.so", "Plugin::Throw()"),
    Frame(0x70, "app", "main"),
};

// A positive si_code means the kernel raised the signal for a fault, so the innermost frame counts
// even though it lies in libc.
TEST(FaultLocationTest, ProcessorFaultIsTheCrashedInstruction) {
  EXPECT_EQ(FaultAddress(1, kAbortStack), 0x10u);
}

// With a code of zero or below a process sent the signal. The search passes libc, the program's
// own OnTerminate, libstdc++ and libgcc, and stops at Plugin::Throw(), 0x60.
TEST(FaultLocationTest, SelfSentSignalBlamesTheCodeThatAskedToEnd) {
  EXPECT_EQ(FaultAddress(-6, kAbortStack), 0x60u);  // SI_TKILL
  EXPECT_EQ(FaultAddress(0, kAbortStack), 0x60u);   // SI_USER
}

// Both frames kept here are libc's, so none is left to blame and the first one, 0x10, is the
// answer. An empty stack gives 0.
TEST(FaultLocationTest, AStackOfOnlyRunTimeFramesFallsBackToTheFirst) {
  const std::vector<FrameInfo> runtimeOnly(kAbortStack.begin(), kAbortStack.begin() + 2);
  EXPECT_EQ(FaultAddress(-6, runtimeOnly), 0x10u);
  EXPECT_EQ(FaultAddress(-6, {}), 0u);
}

// The end is base plus size and no longer belongs to the module: "/a" holds 0x1000 to 0x1FFF.
// 0x2000 lies in the gap before "/b" and finds nothing.
TEST(FaultLocationTest, ModuleAtCoversBaseToEndExclusive) {
  std::vector<ModuleInfo> modules(2);
  modules[0].path = "/a";
  modules[0].base = 0x1000;
  modules[0].size = 0x1000;
  modules[1].path = "/b";
  modules[1].base = 0x3000;
  modules[1].size = 0x100;
  struct Case {
    std::uint64_t address;
    const char* path;  // null: no module
  } cases[] = {{0xFFF, nullptr}, {0x1000, "/a"}, {0x1FFF, "/a"}, {0x2000, nullptr}, {0x30FF, "/b"}, {0x3100, nullptr}};
  for (const Case& c : cases) {
    const ModuleInfo* found = ModuleAt(modules, c.address);
    if (c.path == nullptr) {
      EXPECT_EQ(found, nullptr) << std::hex << c.address;
    } else {
      ASSERT_NE(found, nullptr) << std::hex << c.address;
      EXPECT_EQ(found->path, c.path);
    }
  }
}

}  // namespace
