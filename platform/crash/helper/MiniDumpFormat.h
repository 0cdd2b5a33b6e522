/*
 * Defines the stream numbers, flags and plain records that are copied byte for byte into a
 * minidump. LocationDescriptor ties them together by giving the size and file offset of data
 * stored elsewhere in the dump. The container records are packed to 4 bytes, while the CPU context
 * stays outside the packing and has 16-byte alignment. The assertions at the end stop the build
 * when an edit changes one of the checked sizes or offsets.
 */
#pragma once
// The records of the documented minidump container ("MDMP"), laid out byte
// for byte as readers expect them (little-endian, 4-byte packing).
#include <cstddef>
#include <cstdint>

namespace hlv::platform::crash::mdmp {

constexpr std::uint32_t kSignature = 0x504D444D;  // "MDMP"
constexpr std::uint32_t kVersion = 0xA793;

// These values go into Directory::streamType and tell a reader how to interpret the data the entry
// points at.
enum StreamType : std::uint32_t {
  kThreadListStream = 3,
  kModuleListStream = 4,
  kMemoryListStream = 5,
  kExceptionStream = 6,
  kSystemInfoStream = 7,
  kMiscInfoStream = 15,
};

constexpr std::uint16_t kArchitectureAmd64 = 9;
constexpr std::uint32_t kPlatformLinux = 0x8201;   // the platform id Linux minidump readers know
constexpr std::uint32_t kCvSignatureElf = 0x4270454C;  // "BpEL": ELF build id as code-view record
constexpr std::uint32_t kMiscProcessId = 0x1;
// Each register group below includes this architecture bit, so any combination of groups still
// identifies the record as AMD64.
constexpr std::uint32_t kContextAmd64 = 0x00100000;
constexpr std::uint32_t kContextControl = kContextAmd64 | 0x1;
constexpr std::uint32_t kContextInteger = kContextAmd64 | 0x2;
constexpr std::uint32_t kContextSegments = kContextAmd64 | 0x4;
constexpr std::uint32_t kContextFloatingPoint = kContextAmd64 | 0x8;

#pragma pack(push, 4)

// The rva counts bytes from the start of the file, not from a module or a memory address. Size and
// offset both zero mean that there is no data.
struct LocationDescriptor {
  std::uint32_t dataSize;
  std::uint32_t rva;
};

// Pairs an address in the dumped process with the place in the file where the bytes from that
// address are stored.
struct MemoryDescriptor {
  std::uint64_t startOfMemoryRange;
  LocationDescriptor memory;
};

struct Header {
  std::uint32_t signature;
  std::uint32_t version;
  std::uint32_t numberOfStreams;
  std::uint32_t streamDirectoryRva;
  std::uint32_t checkSum;
  std::uint32_t timeDateStamp;
  std::uint64_t flags;
};

struct Directory {
  std::uint32_t streamType;
  LocationDescriptor location;
};

struct Thread {
  std::uint32_t threadId;
  std::uint32_t suspendCount;
  std::uint32_t priorityClass;
  std::uint32_t priority;
  std::uint64_t teb;
  MemoryDescriptor stack;
  LocationDescriptor threadContext;
};

struct FixedFileInfo {
  std::uint32_t words[13];
};

// The fields add up to 108 bytes. Without the packing, reserved0 would move from offset 92 to 96
// and the record would grow to 112, shifting each later entry of the list.
struct Module {
  std::uint64_t baseOfImage;
  std::uint32_t sizeOfImage;
  std::uint32_t checkSum;
  std::uint32_t timeDateStamp;
  std::uint32_t moduleNameRva;
  FixedFileInfo versionInfo;
  LocationDescriptor cvRecord;
  LocationDescriptor miscRecord;
  std::uint64_t reserved0;
  std::uint64_t reserved1;
};

struct Exception {
  std::uint32_t exceptionCode;
  std::uint32_t exceptionFlags;
  std::uint64_t exceptionRecord;
  std::uint64_t exceptionAddress;
  std::uint32_t numberParameters;
  std::uint32_t unusedAlignment;
  std::uint64_t exceptionInformation[15];
};

struct ExceptionStream {
  std::uint32_t threadId;
  std::uint32_t alignment;
  Exception exceptionRecord;
  LocationDescriptor threadContext;
};

// The first four fields fill 8 bytes together, so changing the width of one moves all that
// follows. csdVersionRva is the offset of a length-prefixed UTF-16 string.
struct SystemInfo {
  std::uint16_t processorArchitecture;
  std::uint16_t processorLevel;
  std::uint16_t processorRevision;
  std::uint8_t numberOfProcessors;
  std::uint8_t productType;
  std::uint32_t majorVersion;
  std::uint32_t minorVersion;
  std::uint32_t buildNumber;
  std::uint32_t platformId;
  std::uint32_t csdVersionRva;
  std::uint16_t suiteMask;
  std::uint16_t reserved2;
  std::uint32_t vendorId[3];
  std::uint32_t versionInformation;
  std::uint32_t featureInformation;
  std::uint32_t amdExtendedCpuFeatures;
};

// flags1 says which of the later fields are valid; with only kMiscProcessId set, the time fields
// are to be ignored.
struct MiscInfo {
  std::uint32_t sizeOfInfo;
  std::uint32_t flags1;
  std::uint32_t processId;
  std::uint32_t processCreateTime;
  std::uint32_t processUserTime;
  std::uint32_t processKernelTime;
};

#pragma pack(pop)

struct alignas(16) M128 {
  std::uint64_t low;
  std::int64_t high;
};

// The x86-64 thread context record.
struct alignas(16) ContextAmd64 {
  // These six slots take up 48 bytes and must stay even when left zero, since the offsets of all
  // later registers depend on them.
  std::uint64_t p1Home, p2Home, p3Home, p4Home, p5Home, p6Home;
  std::uint32_t contextFlags;
  std::uint32_t mxCsr;
  std::uint16_t segCs, segDs, segEs, segFs, segGs, segSs;
  std::uint32_t eFlags;
  std::uint64_t dr0, dr1, dr2, dr3, dr6, dr7;
  std::uint64_t rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi;
  std::uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
  std::uint64_t rip;
  std::uint8_t fltSave[512];  // FXSAVE image
  M128 vectorRegister[26];
  std::uint64_t vectorControl;
  std::uint64_t debugControl;
  std::uint64_t lastBranchToRip;
  std::uint64_t lastBranchFromRip;
  std::uint64_t lastExceptionToRip;
  std::uint64_t lastExceptionFromRip;
};

// The sizes are also the strides of the arrays in the file, so a wrong one would misplace every
// record after the first.
static_assert(sizeof(Header) == 32, "header layout");
static_assert(sizeof(Directory) == 12, "directory layout");
static_assert(sizeof(Thread) == 48, "thread layout");
static_assert(sizeof(Module) == 108, "module layout");
static_assert(sizeof(ExceptionStream) == 168, "exception layout");
static_assert(sizeof(SystemInfo) == 56, "system info layout");
static_assert(sizeof(MiscInfo) == 24, "misc info layout");
static_assert(sizeof(ContextAmd64) == 1232, "context layout");
static_assert(offsetof(ContextAmd64, rip) == 0xF8, "context layout");
static_assert(offsetof(ContextAmd64, fltSave) == 0x100, "context layout");

}  // namespace hlv::platform::crash::mdmp
