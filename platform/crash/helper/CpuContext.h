#pragma once
// One thread's x86-64 registers, taken either from ptrace or from the
// ucontext_t the kernel gave the signal handler.
#include <sys/ucontext.h>
#include <sys/user.h>

#include <array>
#include <cstdint>

namespace hlv::platform::crash {

struct CpuContext {
  using Fxsave = std::array<std::uint8_t, 512>;  // FXSAVE image: x87, MXCSR, XMM0-15

  std::uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rbp = 0, rsp = 0;
  std::uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
  std::uint64_t rip = 0, eflags = 0;
  std::uint16_t cs = 0, ds = 0, es = 0, fs = 0, gs = 0, ss = 0;
  bool hasFloat = false;
  Fxsave fxsave{};

  static CpuContext FromPtrace(const user_regs_struct& regs, const user_fpregs_struct* fpregs);
  // `fxsave` is the 512-byte image the context's fpregs point to, or null.
  static CpuContext FromSignal(const ucontext_t& context, const void* fxsave);

  // Registers 0-16 in DWARF numbering (rax, rdx, rcx, rbx, rsi, rdi, rbp,
  // rsp, r8-r15, return address = rip).
  std::array<std::uint64_t, 17> DwarfRegisters() const;
  std::uint32_t Mxcsr() const;
};

}  // namespace hlv::platform::crash
