#include "platform/crash/AltStack.h"

#include <signal.h>
#include <sys/mman.h>

#include <cstddef>

namespace hlv::platform::crash {

namespace {

// Room for the handler and the helper start with a generous margin; a guard
// page below catches a handler that would still overflow.
constexpr std::size_t kStackSize = 64 * 1024;
constexpr std::size_t kGuardSize = 4096;

class ThreadStack {
 public:
  bool Prepare() {
    if (base_ != nullptr) return true;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return true;  // someone else's
    void* memory = mmap(nullptr, kStackSize + kGuardSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    mprotect(memory, kGuardSize, PROT_NONE);
    stack_t stack{};
    stack.ss_sp = static_cast<char*>(memory) + kGuardSize;
    stack.ss_size = kStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
      munmap(memory, kStackSize + kGuardSize);
      return false;
    }
    base_ = memory;
    return true;
  }

  ~ThreadStack() {
    if (base_ == nullptr) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(base_, kStackSize + kGuardSize);
  }

 private:
  void* base_ = nullptr;
};

thread_local ThreadStack t_stack;

}  // namespace

bool PrepareThreadStack() { return t_stack.Prepare(); }

}  // namespace hlv::platform::crash
