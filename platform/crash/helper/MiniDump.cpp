/*
 * Builds a complete minidump in one growing byte buffer, then hands the buffer to ReplaceFile.
 * BuildMiniDump lays down the header and an empty stream directory, appends the data of each
 * stream and fills in the next directory entry. Parts of the file refer to each other by offset
 * from the start of the buffer, so names, contexts and stacks are appended before the records that
 * hold their offsets. The helpers convert text to UTF-16, registers to the dump's context record,
 * and cpuid and uname results to the system record.
 */
#include "platform/crash/helper/MiniDump.h"

#include <cpuid.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/crash/helper/FileOutput.h"
#include "platform/crash/helper/MiniDumpFormat.h"

namespace hlv::platform::crash {

namespace {

// Bytes that are not valid UTF-8 are taken one by one as Latin-1.
std::u16string Utf16(const std::string& utf8) {
  std::u16string text;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    // The lead byte gives the number of bytes that follow: 0xC3 has one, 0xE2 two, 0xF0 three.
    std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the string falls back to its lead byte alone, so the loop
    // below cannot read past the end.
    if (i + extra >= utf8.size()) extra = 0;
    // The mask drops the length bits of the lead byte. For C3 A9 it leaves 3, and 3 << 6 joined
    // with 0x29 gives 0xE9.
    std::uint32_t c = extra > 0 ? lead & (0x3Fu >> extra) : lead;
    for (std::size_t k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3F);
    i += 1 + extra;
    // Code points above 0xFFFF need a surrogate pair: 0x1F600 becomes 0xF600, which splits into
    // 0xD83D and 0xDE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(c));
    }
  }
  return text;
}

// The file as it grows; records are appended and referred to by offset.
class DumpBuffer {
 public:
  std::uint32_t AppendBytes(const void* data, std::size_t size, std::size_t alignment = 4) {
    // Rounds the end up to the alignment with zero bytes, so at size 45 and alignment 4 the record
    // starts at 48. The returned offset is taken after this padding.
    bytes_.resize((bytes_.size() + alignment - 1) / alignment * alignment);
    const auto rva = static_cast<std::uint32_t>(bytes_.size());
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), begin, begin + size);
    return rva;
  }
  template <typename T>
  std::uint32_t AppendRecord(const T& record, std::size_t alignment = 4) {
    return AppendBytes(&record, sizeof(record), alignment);
  }
  // A length-prefixed UTF-16 string with a terminator.
  std::uint32_t AppendString(const std::string& utf8) {
    std::u16string text = Utf16(utf8);
    // The prefix counts bytes and leaves out the terminator: "ab" stores 4, followed by 6 bytes of
    // text.
    const auto length = static_cast<std::uint32_t>(text.size() * sizeof(char16_t));
    const std::uint32_t rva = AppendRecord(length);
    text.push_back(u'\0');
    // The length field ends on a multiple of 4, so alignment 2 adds no padding and the text
    // follows it directly.
    AppendBytes(text.data(), text.size() * sizeof(char16_t), 2);
    return rva;
  }
  // Zeroed room to fill in later.
  std::uint32_t Reserve(std::size_t size) {
    // No alignment is applied here; the room starts exactly where the buffer ends.
    const auto rva = static_cast<std::uint32_t>(bytes_.size());
    bytes_.resize(bytes_.size() + size);
    return rva;
  }
  template <typename T>
  T* At(std::uint32_t rva) {
    // The pointer holds only until the next append or Reserve, since growth may move the bytes.
    // Keep offsets, not pointers, across appends.
    return reinterpret_cast<T*>(bytes_.data() + rva);
  }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

mdmp::ContextAmd64 ToContext(const CpuContext& c) {
  mdmp::ContextAmd64 out{};
  // The flags tell a reader which register groups hold real values. Floating point is claimed only
  // when those registers were captured.
  out.contextFlags = mdmp::kContextControl | mdmp::kContextInteger | mdmp::kContextSegments |
                     (c.hasFloat ? mdmp::kContextFloatingPoint : 0);
  out.mxCsr = c.Mxcsr();
  out.segCs = c.cs; out.segDs = c.ds; out.segEs = c.es;
  out.segFs = c.fs; out.segGs = c.gs; out.segSs = c.ss;
  out.eFlags = static_cast<std::uint32_t>(c.eflags);
  out.rax = c.rax; out.rcx = c.rcx; out.rdx = c.rdx; out.rbx = c.rbx;
  out.rsp = c.rsp; out.rbp = c.rbp; out.rsi = c.rsi; out.rdi = c.rdi;
  out.r8 = c.r8; out.r9 = c.r9; out.r10 = c.r10; out.r11 = c.r11;
  out.r12 = c.r12; out.r13 = c.r13; out.r14 = c.r14; out.r15 = c.r15;
  out.rip = c.rip;
  std::memcpy(out.fltSave, c.fxsave.data(), sizeof(out.fltSave));
  return out;
}

mdmp::SystemInfo ReadSystemInfo(DumpBuffer& dump) {
  mdmp::SystemInfo info{};
  info.processorArchitecture = mdmp::kArchitectureAmd64;
  info.platformId = mdmp::kPlatformLinux;
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // The field is one byte wide, and sysconf gives -1 on failure; clamping turns that into 1 and
  // keeps large machines at 255.
  info.numberOfProcessors = static_cast<std::uint8_t>(std::clamp(processors, 1L, 255L));
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(0, &a, &b, &c, &d)) {
    // Leaf 0 spreads the vendor text over EBX, EDX and ECX in that order, hence b, d, c.
    info.vendorId[0] = b;
    info.vendorId[1] = d;
    info.vendorId[2] = c;
  }
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    info.versionInformation = a;
    info.featureInformation = d;
    unsigned family = (a >> 8) & 0xF;
    unsigned model = (a >> 4) & 0xF;
    // The extended family counts only when the base family is 0xF, and the extended model supplies
    // the high four bits. For a = 0x906EA the family is 6, the model 0x9E and the stepping 0xA, so
    // the revision becomes 0x9E0A.
    if (family == 0xF) family += (a >> 20) & 0xFF;
    if (family >= 0x6) model |= ((a >> 16) & 0xF) << 4;
    info.processorLevel = static_cast<std::uint16_t>(family);
    info.processorRevision = static_cast<std::uint16_t>((model << 8) | (a & 0xF));
  }
  utsname names{};
  if (uname(&names) == 0) {
    unsigned major = 0, minor = 0, build = 0;
    // Scanning stops at the first part that does not fit, and parts not reached stay 0:
    // "6.8.0-45-generic" gives 6, 8 and 0.
    std::sscanf(names.release, "%u.%u.%u", &major, &minor, &build);
    info.majorVersion = major;
    info.minorVersion = minor;
    info.buildNumber = build;
    info.csdVersionRva = dump.AppendString(std::string(names.sysname) + " " + names.release + " " +
                                           names.version + " " + names.machine);
  }
  return info;
}

}  // namespace

std::vector<std::uint8_t> BuildMiniDump(const DumpContent& content) {
  // Must equal the number of addStream calls below. The directory is sized from it, and a further
  // entry would overwrite the data behind the directory.
  constexpr std::uint32_t kStreamCount = 6;
  DumpBuffer dump;
  mdmp::Header header{};
  header.signature = mdmp::kSignature;
  header.version = mdmp::kVersion;
  header.numberOfStreams = kStreamCount;
  header.timeDateStamp = static_cast<std::uint32_t>(std::time(nullptr));
  dump.AppendRecord(header);
  const std::uint32_t directoryRva = dump.Reserve(kStreamCount * sizeof(mdmp::Directory));
  dump.At<mdmp::Header>(0)->streamDirectoryRva = directoryRva;
  std::uint32_t streamIndex = 0;
  auto addStream = [&](std::uint32_t type, std::uint32_t rva, std::size_t size) {
    // The entry is looked up afresh on each call, because the appends between calls may have moved
    // the buffer. An append made in the call's own arguments is finished before this runs.
    auto* entry = dump.At<mdmp::Directory>(directoryRva) + streamIndex++;
    entry->streamType = type;
    entry->location = {static_cast<std::uint32_t>(size), rva};
  };

  // System information.
  const mdmp::SystemInfo system = ReadSystemInfo(dump);
  addStream(mdmp::kSystemInfoStream, dump.AppendRecord(system), sizeof(system));

  mdmp::MiscInfo misc{};
  misc.sizeOfInfo = sizeof(misc);
  misc.flags1 = mdmp::kMiscProcessId;
  misc.processId = static_cast<std::uint32_t>(content.pid);
  addStream(mdmp::kMiscInfoStream, dump.AppendRecord(misc), sizeof(misc));

  // Threads: contexts and stacks first, then the list that points at them.
  std::vector<mdmp::Thread> threads;
  mdmp::LocationDescriptor crashedContext{};
  for (const DumpThread& thread : content.threads) {
    const mdmp::ContextAmd64 context = ToContext(thread.context);
    mdmp::Thread record{};
    record.threadId = static_cast<std::uint32_t>(thread.tid);
    // Braced initializers run left to right, and the append yields the offset. The context is
    // placed on a 16-byte boundary, matching the alignment of its type.
    record.threadContext = {sizeof(context), dump.AppendRecord(context, 16)};
    record.stack.startOfMemoryRange = thread.stackStart;
    record.stack.memory = {static_cast<std::uint32_t>(thread.stack.size()),
                           dump.AppendBytes(thread.stack.data(), thread.stack.size(), 16)};
    // Saved for the exception stream, which points at the same context bytes. If no thread
    // matches, the location stays zero.
    if (thread.tid == content.crashedTid) crashedContext = record.threadContext;
    threads.push_back(record);
  }
  const auto threadCount = static_cast<std::uint32_t>(threads.size());
  // The list is a 32-bit count with the records right behind it. The count ends on a multiple of
  // 4, so the array append adds no gap and the stream size is the plain sum.
  const std::uint32_t threadListRva = dump.AppendRecord(threadCount);
  dump.AppendBytes(threads.data(), threads.size() * sizeof(mdmp::Thread));
  addStream(mdmp::kThreadListStream, threadListRva, sizeof(threadCount) + threads.size() * sizeof(mdmp::Thread));

  // The thread stacks once more as the process's memory list.
  const std::uint32_t memoryListRva = dump.AppendRecord(threadCount);
  // Only the descriptors are repeated; they refer to the stack bytes already in the buffer.
  for (const mdmp::Thread& thread : threads) dump.AppendRecord(thread.stack);
  addStream(mdmp::kMemoryListStream, memoryListRva,
            sizeof(threadCount) + threads.size() * sizeof(mdmp::MemoryDescriptor));

  // Modules with their names and build ids.
  std::vector<mdmp::Module> modules;
  for (const ModuleInfo& module : content.modules) {
    mdmp::Module record{};
    record.baseOfImage = module.base;
    record.sizeOfImage = static_cast<std::uint32_t>(module.size);
    record.moduleNameRva = dump.AppendString(module.path);
    if (!module.buildId.empty()) {
      // The record is the 4-byte signature followed by the raw build id, so a 20-byte id gives 24
      // bytes. A module without an id keeps an all-zero cvRecord.
      std::vector<std::uint8_t> cv(sizeof(mdmp::kCvSignatureElf));
      std::memcpy(cv.data(), &mdmp::kCvSignatureElf, sizeof(mdmp::kCvSignatureElf));
      cv.insert(cv.end(), module.buildId.begin(), module.buildId.end());
      record.cvRecord = {static_cast<std::uint32_t>(cv.size()), dump.AppendBytes(cv.data(), cv.size())};
    }
    modules.push_back(record);
  }
  const auto moduleCount = static_cast<std::uint32_t>(modules.size());
  const std::uint32_t moduleListRva = dump.AppendRecord(moduleCount);
  dump.AppendBytes(modules.data(), modules.size() * sizeof(mdmp::Module));
  addStream(mdmp::kModuleListStream, moduleListRva, sizeof(moduleCount) + modules.size() * sizeof(mdmp::Module));

  // The signal, as Linux minidump readers expect it: the signal number as
  // the code and si_code as the flags.
  mdmp::ExceptionStream exception{};
  exception.threadId = static_cast<std::uint32_t>(content.crashedTid);
  exception.exceptionRecord.exceptionCode = static_cast<std::uint32_t>(content.signal);
  exception.exceptionRecord.exceptionFlags = static_cast<std::uint32_t>(content.code);
  exception.exceptionRecord.exceptionAddress = content.exceptionAddress;
  exception.threadContext = crashedContext;
  addStream(mdmp::kExceptionStream, dump.AppendRecord(exception), sizeof(exception));

  // Bytes() returns a reference to a member, so without the move the whole dump would be copied.
  return std::move(dump.Bytes());
}

bool WriteMiniDump(const std::string& path, const DumpContent& content) {
  const std::vector<std::uint8_t> bytes = BuildMiniDump(content);
  return ReplaceFile(path, bytes.data(), bytes.size());
}

}  // namespace hlv::platform::crash
