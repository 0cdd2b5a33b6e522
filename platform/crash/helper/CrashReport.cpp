#include "platform/crash/helper/CrashReport.h"

#include <sys/ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

#include "platform/crash/helper/CallStackReport.h"
#include "platform/crash/helper/FaultLocation.h"
#include "platform/crash/helper/FileOutput.h"
#include "platform/crash/helper/MiniDump.h"
#include "platform/crash/helper/TracedProcess.h"

namespace hlv::platform::crash {

namespace {

// What the report says the walker did: symbol names, source lines and module
// information. ELF images have no file versions to read.
constexpr int kTracerOptions = 1 | 2 | 4;
// Below the stack pointer a leaf function may still keep data.
constexpr std::uint64_t kRedZone = 128;
constexpr std::uint64_t kMaxStackBytes = 256 * 1024;
constexpr std::uint64_t kOverflowGap = 64 * 1024;

// The registers the crashed thread had when the signal came, as the kernel
// saved them for the handler; the thread's own registers as a fallback.
CpuContext CrashedContext(const TracedProcess& process, const CrashFacts& facts) {
  // Only the part the kernel itself writes; glibc's ucontext_t is longer.
  ucontext_t context{};
  constexpr std::size_t kKernelPart = offsetof(ucontext_t, uc_mcontext) + sizeof(mcontext_t);
  if (facts.contextAddress != 0 && process.Read(facts.contextAddress, &context, kKernelPart)) {
    CpuContext::Fxsave fxsave{};
    const auto fpAddress = reinterpret_cast<std::uintptr_t>(context.uc_mcontext.fpregs);
    const bool haveFloat = fpAddress != 0 && process.Read(fpAddress, fxsave.data(), fxsave.size());
    return CpuContext::FromSignal(context, haveFloat ? fxsave.data() : nullptr);
  }
  return process.Registers(facts.tid).value_or(CpuContext{});
}

DumpThread CaptureStack(const TracedProcess& process, const std::vector<Mapping>& mappings, pid_t tid,
                        const CpuContext& context) {
  DumpThread thread;
  thread.tid = tid;
  thread.context = context;
  // After a stack overflow the stack pointer lies just below the stack's
  // mapping, in its guard gap; the stack is then the mapping right above.
  const std::uint64_t sp = context.rsp;
  const Mapping* stack = nullptr;
  for (const Mapping& mapping : mappings) {
    if (sp >= mapping.start && sp < mapping.end) {
      stack = &mapping;
      break;
    }
    if (mapping.start > sp && mapping.start - sp <= kOverflowGap && (stack == nullptr || mapping.start < stack->start))
      stack = &mapping;
  }
  if (stack == nullptr) return thread;
  thread.stackStart = std::max(stack->start, sp - std::min(sp, kRedZone));
  const std::uint64_t end = std::min(stack->end, thread.stackStart + kMaxStackBytes);
  thread.stack.resize(end - thread.stackStart);
  thread.stack.resize(process.ReadSome(thread.stackStart, thread.stack.data(), thread.stack.size()));
  return thread;
}

}  // namespace

bool WriteCrashReport(const CrashFacts& facts) {
  TracedProcess process(facts.pid);
  process.Attach();
  StackWalker walker(process);
  walker.Open();
  const std::vector<ModuleInfo> modules = walker.Modules();
  const std::vector<Mapping> mappings = process.Mappings();

  DumpContent dump;
  dump.pid = facts.pid;
  dump.crashedTid = facts.tid;
  dump.signal = facts.signal;
  dump.code = facts.code;
  dump.modules = modules;

  const CpuContext crashedContext = CrashedContext(process, facts);
  ThreadStack crashed{facts.tid, walker.Walk(facts.tid, crashedContext)};
  dump.threads.push_back(CaptureStack(process, mappings, facts.tid, crashedContext));
  std::vector<ThreadStack> others;
  for (pid_t tid : process.Threads()) {
    if (tid == facts.tid) continue;
    const std::optional<CpuContext> context = process.Registers(tid);
    if (!context) continue;
    others.push_back({tid, walker.Walk(tid, *context)});
    dump.threads.push_back(CaptureStack(process, mappings, tid, *context));
  }

  const std::uint64_t faultAddress = FaultAddress(facts.code, crashed.frames);
  dump.exceptionAddress = facts.code > 0 ? facts.faultAddress : faultAddress;
  const bool dumped = WriteMiniDump(facts.folder + "/_mini_dump.dmp", dump);

  const ReportEnvironment environment = ReadEnvironment(StackWalker::SearchPath(), kTracerOptions, getuid());
  const std::string report = FormatCallStackReport(environment, modules, ModuleAt(modules, faultAddress), crashed, others);
  const bool reported = ReplaceFile(facts.folder + "/_call_stack.log", report.data(), report.size());
  return dumped && reported;
}

}  // namespace hlv::platform::crash
