/*
 * Converts registers from two sources into one CpuContext, so that its users need not know where
 * they came from. FromPtrace copies the ptrace register structs, FromSignal unpacks the context
 * saved for a signal handler; both add the floating-point image only when the caller has one.
 */
#include "platform/crash/helper/CpuContext.h"

#include <cstring>

namespace hlv::platform::crash {

CpuContext CpuContext::FromPtrace(const user_regs_struct& r, const user_fpregs_struct* fpregs) {
  CpuContext c;
  c.rax = r.rax; c.rbx = r.rbx; c.rcx = r.rcx; c.rdx = r.rdx;
  c.rsi = r.rsi; c.rdi = r.rdi; c.rbp = r.rbp; c.rsp = r.rsp;
  c.r8 = r.r8; c.r9 = r.r9; c.r10 = r.r10; c.r11 = r.r11;
  c.r12 = r.r12; c.r13 = r.r13; c.r14 = r.r14; c.r15 = r.r15;
  c.rip = r.rip; c.eflags = r.eflags;
  c.cs = static_cast<std::uint16_t>(r.cs); c.ds = static_cast<std::uint16_t>(r.ds);
  c.es = static_cast<std::uint16_t>(r.es); c.fs = static_cast<std::uint16_t>(r.fs);
  c.gs = static_cast<std::uint16_t>(r.gs); c.ss = static_cast<std::uint16_t>(r.ss);
  static_assert(sizeof(user_fpregs_struct) == 512, "FXSAVE image expected");
  // Without an image the 512 bytes stay zero, and hasFloat tells that state from real zeros.
  if (fpregs != nullptr) {
    std::memcpy(c.fxsave.data(), fpregs, c.fxsave.size());
    c.hasFloat = true;
  }
  return c;
}

CpuContext CpuContext::FromSignal(const ucontext_t& context, const void* fxsave) {
  const greg_t* g = context.uc_mcontext.gregs;
  auto u = [](greg_t value) { return static_cast<std::uint64_t>(value); };
  CpuContext c;
  c.rax = u(g[REG_RAX]); c.rbx = u(g[REG_RBX]); c.rcx = u(g[REG_RCX]); c.rdx = u(g[REG_RDX]);
  c.rsi = u(g[REG_RSI]); c.rdi = u(g[REG_RDI]); c.rbp = u(g[REG_RBP]); c.rsp = u(g[REG_RSP]);
  c.r8 = u(g[REG_R8]); c.r9 = u(g[REG_R9]); c.r10 = u(g[REG_R10]); c.r11 = u(g[REG_R11]);
  c.r12 = u(g[REG_R12]); c.r13 = u(g[REG_R13]); c.r14 = u(g[REG_R14]); c.r15 = u(g[REG_R15]);
  c.rip = u(g[REG_RIP]); c.eflags = u(g[REG_EFL]);
  // cs, gs, fs and a pad share one word, 16 bits each.
  const std::uint64_t segments = u(g[REG_CSGSFS]);
  // A word of 0x0000000200010033 gives cs 0x33, gs 1 and fs 2. The fields ds, es and ss are not
  // filled here and stay 0.
  c.cs = static_cast<std::uint16_t>(segments);
  c.gs = static_cast<std::uint16_t>(segments >> 16);
  c.fs = static_cast<std::uint16_t>(segments >> 32);
  if (fxsave != nullptr) {
    std::memcpy(c.fxsave.data(), fxsave, c.fxsave.size());
    c.hasFloat = true;
  }
  return c;
}

std::array<std::uint64_t, 17> CpuContext::DwarfRegisters() const {
  // The position is the DWARF number, so rdx is 1 and rbx is 3; unwinding depends on this order.
  return {rax, rdx, rcx, rbx, rsi, rdi, rbp, rsp, r8, r9, r10, r11, r12, r13, r14, r15, rip};
}

std::uint32_t CpuContext::Mxcsr() const {
  std::uint32_t value = 0;
  // Copying the bytes avoids an unaligned read; without a floating-point image the result is 0.
  std::memcpy(&value, fxsave.data() + 24, sizeof(value));  // FXSAVE offset of MXCSR
  return value;
}

}  // namespace hlv::platform::crash
