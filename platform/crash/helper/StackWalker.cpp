/*
 * Uses libdwfl to list a stopped process's modules, unwind its threads and name the code addresses
 * it finds. Open must come first: it reports the modules and connects libdwfl to the callbacks.
 * Walk puts a thread's starting registers into starts_, from where the callbacks hand them to
 * libdwfl, and memory reads go through TracedProcess. Each frame then passes through Describe for
 * its module, function and source line. Before Open, Modules gives an empty list and Describe only
 * the program counter.
 */
#include "platform/crash/helper/StackWalker.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/crash/helper/TracedProcess.h"

namespace hlv::platform::crash {

namespace {

// Beyond this many frames a walk stops even without a repeating frame.
constexpr std::size_t kMaxFrames = 10000;

// libdwfl's own default: beside the image, its .debug folder, the system's.
char g_debugInfoPath[] = ":.debug:/usr/lib/debug";
// The callback table wants the address of a char pointer, so the array needs this separate
// variable.
char* g_debugInfoPathPointer = g_debugInfoPath;

const Dwfl_Callbacks kProcessCallbacks = {
    dwfl_linux_proc_find_elf,
    dwfl_standard_find_debuginfo,
    nullptr,
    &g_debugInfoPathPointer,
};

// A null name gives an empty string, and a name that is not mangled, such as "main", comes back
// unchanged.
std::string Demangle(const char* name) {
  if (name == nullptr) return {};
  int status = 0;
  char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = (status == 0 && demangled != nullptr) ? demangled : name;
  // __cxa_demangle allocates its result with malloc, so it is freed here after being copied;
  // freeing null is harmless.
  std::free(demangled);
  return result;
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "/usr/lib/libc.so.6" gives "libc.so.6"; a path without a slash is returned whole.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// /proc/PID/maps also lists mapped data files (locale archives, caches);
// they are no modules. A file that cannot be read is kept: an image
// replaced on disk still ran.
bool IsDataFile(const std::string& path) {
  // Entries without an absolute path, such as "[vdso]", are not files on disk and are kept as
  // modules.
  if (path.empty() || path.front() != '/') return false;
  std::ifstream file(path, std::ios::binary);
  char magic[4] = {};
  if (!file.read(magic, sizeof(magic))) return false;
  // The literal is split because a hex escape takes in every hex digit that follows, and the E
  // would become part of it.
  return std::memcmp(magic, "\x7f" "ELF", sizeof(magic)) != 0;
}

}  // namespace

// libdwfl's view of the stopped process: threads, their first registers and
// their memory.
struct StackWalkerCallbacks {
  // Every walk names its thread, so libdwfl never needs to list them.
  static pid_t NextThread(Dwfl*, void*, void**) { return 0; }

  static bool GetThread(Dwfl*, pid_t tid, void* arg, void** threadArg) {
    auto* walker = static_cast<StackWalker*>(arg);
    // libdwfl receives a pointer into the map. It stays valid during the walk, because Walk erases
    // the entry only after the unwinding has ended.
    auto found = walker->starts_.find(tid);
    if (found == walker->starts_.end()) return false;
    *threadArg = &found->second;
    return true;
  }

  static bool MemoryRead(Dwfl*, Dwarf_Addr address, Dwarf_Word* result, void* arg) {
    auto* walker = static_cast<StackWalker*>(arg);
    // Only a whole word counts; a partial read is reported as failure, so no half-filled value
    // gets into the unwinding.
    return walker->process_.Read(address, result, sizeof(*result));
  }

  static bool SetInitialRegisters(Dwfl_Thread* thread, void* threadArg) {
    const auto* start = static_cast<const CpuContext*>(threadArg);
    const auto registers = start->DwarfRegisters();
    // The position in this array is the DWARF register number, counted from 0, so the order from
    // DwarfRegisters must be kept.
    Dwarf_Word words[registers.size()];
    std::copy(registers.begin(), registers.end(), words);
    return dwfl_thread_state_registers(thread, 0, registers.size(), words);
  }

  static const Dwfl_Thread_Callbacks kTable;
};

// The order is fixed by Dwfl_Thread_Callbacks. The two null entries are the optional detach hooks.
const Dwfl_Thread_Callbacks StackWalkerCallbacks::kTable = {
    StackWalkerCallbacks::NextThread,
    StackWalkerCallbacks::GetThread,
    StackWalkerCallbacks::MemoryRead,
    StackWalkerCallbacks::SetInitialRegisters,
    nullptr,
    nullptr,
};

const char* StackWalker::SearchPath() { return g_debugInfoPath; }

StackWalker::StackWalker(const TracedProcess& process) : process_(process) {}

StackWalker::~StackWalker() {
  if (dwfl_ != nullptr) dwfl_end(dwfl_);
}

bool StackWalker::Open() {
  dwfl_ = dwfl_begin(&kProcessCallbacks);
  if (dwfl_ == nullptr) return false;
  dwfl_report_begin(dwfl_);
  const int reported = dwfl_linux_proc_report(dwfl_, process_.Pid());
  // The report is closed even when reading the maps failed, because the end call is evaluated
  // first.
  if (dwfl_report_end(dwfl_, nullptr, nullptr) != 0 || reported != 0) return false;
  // Comes after the report, since with no ELF given libdwfl takes the machine type from the
  // reported modules. A failure here does not fail Open: modules and symbols still work, and Walk
  // returns a single frame.
  stateAttached_ = dwfl_attach_state(dwfl_, nullptr, process_.Pid(), &StackWalkerCallbacks::kTable, this);
  return true;
}

std::vector<ModuleInfo> StackWalker::Modules() const {
  std::vector<ModuleInfo> modules;
  if (dwfl_ == nullptr) return modules;
  // libdwfl takes a plain function pointer, so the lambda captures nothing and reaches the result
  // list through arg.
  auto collect = [](Dwfl_Module* module, void**, const char* name, Dwarf_Addr start, void* arg) -> int {
    ModuleInfo info;
    info.path = name != nullptr ? name : "";
    if (IsDataFile(info.path)) return DWARF_CB_OK;
    info.name = FileName(info.path);
    info.base = start;
    // Starting from the base makes the size 0 if libdwfl does not fill in the end.
    Dwarf_Addr end = start;
    dwfl_module_info(module, nullptr, nullptr, &end, nullptr, nullptr, nullptr, nullptr);
    info.size = end - start;
    Dwarf_Addr bias = 0;
    if (dwfl_module_getelf(module, &bias) == nullptr) info.loadResult = dwfl_errno();
    // DWARF is tried first because it also gives source lines; the symbol table is asked for only
    // without it.
    if (dwfl_module_getdwarf(module, &bias) != nullptr) {
      info.symbolType = "DWARF";
    } else if (dwfl_module_getsymtab(module) > 0) {
      info.symbolType = "ELF";
    } else {
      info.symbolType = "<nosymbols>";
    }
    const char* mainFile = nullptr;
    const char* debugFile = nullptr;
    // Asked again only now, since libdwfl knows the main and debug file names once the lookups
    // above have opened those files.
    dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, &mainFile, &debugFile);
    info.symbolFile = debugFile != nullptr ? debugFile : (mainFile != nullptr ? mainFile : info.path);
    const unsigned char* id = nullptr;
    GElf_Addr idAddress = 0;
    const int idLength = dwfl_module_build_id(module, &id, &idAddress);
    // The length is 0 without a build id and negative on error; both leave buildId empty.
    if (idLength > 0) info.buildId.assign(id, id + idLength);
    static_cast<std::vector<ModuleInfo>*>(arg)->push_back(std::move(info));
    return DWARF_CB_OK;
  };
  dwfl_getmodules(dwfl_, collect, &modules, 0);
  std::sort(modules.begin(), modules.end(),
            [](const ModuleInfo& a, const ModuleInfo& b) { return a.base < b.base; });
  return modules;
}

FrameInfo StackWalker::Describe(std::uint64_t pc, std::uint64_t lookup) const {
  FrameInfo frame;
  frame.pc = pc;
  if (dwfl_ == nullptr) return frame;
  Dwfl_Module* module = dwfl_addrmodule(dwfl_, lookup);
  if (module == nullptr) return frame;
  const char* modulePath = dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  frame.modulePath = modulePath != nullptr ? modulePath : "";
  frame.moduleName = FileName(frame.modulePath);
  GElf_Off offset = 0;
  GElf_Sym symbol{};
  const char* name = dwfl_module_addrinfo(module, lookup, &offset, &symbol, nullptr, nullptr, nullptr);
  if (name != nullptr) {
    frame.function = Demangle(name);
    // Undoes the shift of the lookup address. For a function at 0x1000 and a return address of
    // 0x1025, the lookup at 0x1024 gives 0x24, and adding 1 gives 0x25.
    frame.offset = offset + (pc - lookup);
  }
  if (Dwfl_Line* line = dwfl_module_getsrc(module, lookup)) {
    int lineNumber = 0;
    const char* file = dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr);
    if (file != nullptr && lineNumber > 0) {
      frame.sourceFile = file;
      frame.line = lineNumber;
    }
  }
  return frame;
}

std::vector<FrameInfo> StackWalker::Walk(pid_t tid, const CpuContext& start, std::size_t maxRepeats) {
  struct WalkState {
    StackWalker* walker;
    std::size_t maxRepeats;
    std::vector<FrameInfo> frames;
    std::size_t repeats = 0;
  } walk{this, maxRepeats, {}};
  if (!stateAttached_) {
    // Without unwinding support only the first frame is known.
    walk.frames.push_back(Describe(start.rip, start.rip));
    return walk.frames;
  }
  // Must be in place before the unwinding starts, because GetThread refuses a thread that has no
  // entry.
  starts_[tid] = start;
  auto onFrame = [](Dwfl_Frame* state, void* arg) -> int {
    auto* w = static_cast<WalkState*>(arg);
    Dwarf_Addr pc = 0;
    bool activation = false;
    if (!dwfl_frame_pc(state, &pc, &activation) || pc == 0) return DWARF_CB_ABORT;
    if (!w->frames.empty() && w->frames.back().pc == pc) {
      // With a limit of 1000, the first frame and 1000 repeats are kept and the next repeat ends
      // the walk. A different program counter resets the count, so only unbroken runs matter.
      if (++w->repeats > w->maxRepeats) return DWARF_CB_ABORT;
    } else {
      w->repeats = 0;
    }
    // A return address points behind the call; look up the call itself.
    w->frames.push_back(w->walker->Describe(pc, activation ? pc : pc - 1));
    return w->frames.size() >= kMaxFrames ? DWARF_CB_ABORT : DWARF_CB_OK;
  };
  // Frames gathered before an abort or an unwinding error are kept, so the walk's result is
  // whatever onFrame has collected, possibly nothing.
  dwfl_getthread_frames(dwfl_, tid, onFrame, &walk);
  starts_.erase(tid);
  return walk.frames;
}

}  // namespace hlv::platform::crash
