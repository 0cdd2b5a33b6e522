// Builds a dump from known content and reads it back by the documented
// offsets, not through the writer's own records.
#include "platform/crash/helper/MiniDump.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>

using namespace hlv::platform::crash;

namespace {

// The finished dump as plain bytes, with readers for numbers, streams and strings at file offsets.
// Numbers are read in the machine's own byte order, which matches the little-endian format on
// x86-64.
class Bytes {
 public:
  explicit Bytes(std::vector<std::uint8_t> data) : data_(std::move(data)) {}
  // Copies with memcpy because an offset need not be aligned for T. A read beyond the end gives
  // zero, so a dump that is too short fails an expectation instead of reading foreign memory.
  template <typename T>
  T At(std::size_t offset) const {
    T value{};
    if (offset + sizeof(T) <= data_.size()) std::memcpy(&value, data_.data() + offset, sizeof(T));
    return value;
  }
  // The header holds the number of streams at offset 8 and the directory's position at 12. A
  // directory entry has 12 bytes: type, size, position. 0 can stand for "not found" because the
  // header itself lies there.
  std::uint32_t Stream(std::uint32_t type) const {
    for (std::uint32_t i = 0; i < At<std::uint32_t>(8); ++i) {
      const std::size_t entry = At<std::uint32_t>(12) + i * 12;
      if (At<std::uint32_t>(entry) == type) return At<std::uint32_t>(entry + 8);
    }
    return 0;
  }
  // A string starts with its length in bytes, not characters, so it is halved for UTF-16 units;
  // the text follows after those 4 bytes.
  std::u16string String(std::uint32_t rva) const {
    std::u16string text(At<std::uint32_t>(rva) / 2, u'\0');
    std::memcpy(text.data(), data_.data() + rva + 4, text.size() * 2);
    return text;
  }
  std::size_t Size() const { return data_.size(); }
  const std::uint8_t* Data() const { return data_.data(); }

 private:
  std::vector<std::uint8_t> data_;
};

// A process with two threads, the second of which crashed. A writer that simply took the first
// thread for the exception would be caught.
DumpContent SampleContent() {
  DumpContent content;
  content.pid = 4321;
  content.crashedTid = 4322;
  content.signal = 11;
  content.code = 1;
  content.exceptionAddress = 0x10;
  for (pid_t tid : {4321, 4322}) {
    DumpThread thread;
    thread.tid = tid;
    // The thread id is part of the instruction pointer, so a context that ended up with the wrong
    // thread shows.
    thread.context.rip = 0x400000u + static_cast<std::uint64_t>(tid);
    thread.context.rsp = 0x7ff000u;
    thread.context.hasFloat = true;
    thread.context.fxsave[24] = 0x80;  // MXCSR 0x1F80
    thread.context.fxsave[25] = 0x1F;
    // The stack starts below rsp so that the two values cannot be mistaken for each other in the
    // checks.
    thread.stackStart = 0x7ff000u - 128;
    // The fill byte tells whose stack it is: 4321 is 0x10E1 and gives 0xE1, 4322 gives 0xE2.
    thread.stack.assign(300, static_cast<std::uint8_t>(tid & 0xFF));
    content.threads.push_back(thread);
  }
  ModuleInfo module;
  module.path = "/opt/zaq/app\xc3\xa9";  // "appé"
  module.base = 0x400000;
  module.size = 0x2000;
  module.buildId = {0xde, 0xad, 0xbe, 0xef};
  content.modules.push_back(module);
  return content;
}

TEST(MiniDumpTest, HeaderAndStreamDirectory) {
  const Bytes dump(BuildMiniDump(SampleContent()));
  EXPECT_EQ(dump.At<std::uint32_t>(0), 0x504D444Du);  // "MDMP"
  // Only the low 16 bits are the format's version; the upper half is left to the writer.
  EXPECT_EQ(dump.At<std::uint32_t>(4) & 0xFFFF, 0xA793u);
  const std::uint32_t count = dump.At<std::uint32_t>(8);
  EXPECT_EQ(count, 6u);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = dump.At<std::uint32_t>(12) + i * 12;
    // Position plus size of the stream must stay within the file.
    EXPECT_LE(dump.At<std::uint32_t>(entry + 8) + dump.At<std::uint32_t>(entry + 4), dump.Size()) << "stream " << i;
  }
  for (std::uint32_t type : {3u, 4u, 5u, 6u, 7u, 15u}) EXPECT_NE(dump.Stream(type), 0u) << "stream type " << type;
}

TEST(MiniDumpTest, ThreadsCarryTheirContextsAndStacks) {
  const Bytes dump(BuildMiniDump(SampleContent()));
  const std::uint32_t list = dump.Stream(3);
  ASSERT_EQ(dump.At<std::uint32_t>(list), 2u);
  for (std::uint32_t i = 0; i < 2; ++i) {
    // The list is a 4-byte count followed by records of 48 bytes, so the second thread starts at
    // list + 52.
    const std::size_t thread = list + 4 + i * 48;
    const std::uint32_t tid = dump.At<std::uint32_t>(thread);
    EXPECT_EQ(dump.At<std::uint64_t>(thread + 24), 0x7ff000u - 128);  // stack start, after the TEB
    const std::uint32_t stackSize = dump.At<std::uint32_t>(thread + 32);
    const std::uint32_t stackRva = dump.At<std::uint32_t>(thread + 36);
    ASSERT_EQ(stackSize, 300u);
    // The last of the 300 bytes shows that the stack was stored to its end and belongs to this
    // thread.
    EXPECT_EQ(dump.Data()[stackRva + 299], tid & 0xFF);
    const std::uint32_t contextSize = dump.At<std::uint32_t>(thread + 40);
    const std::uint32_t context = dump.At<std::uint32_t>(thread + 44);
    EXPECT_EQ(contextSize, 1232u);
    // The context contains the FXSAVE area, which the processor wants aligned to 16 bytes.
    EXPECT_EQ(context % 16, 0u);
    EXPECT_EQ(dump.At<std::uint32_t>(context + 0x30), 0x10000Fu);  // control, integer, segments, float
    EXPECT_EQ(dump.At<std::uint32_t>(context + 0x34), 0x1F80u);    // MXCSR
    EXPECT_EQ(dump.At<std::uint64_t>(context + 0x98), 0x7ff000u);  // RSP
    EXPECT_EQ(dump.At<std::uint64_t>(context + 0xF8), 0x400000u + tid);  // RIP
  }
  // The memory list names the stacks again, as ranges of memory: a count, then entries that begin
  // with the start address.
  const std::uint32_t memory = dump.Stream(5);
  EXPECT_EQ(dump.At<std::uint32_t>(memory), 2u);
  EXPECT_EQ(dump.At<std::uint64_t>(memory + 4), 0x7ff000u - 128);
}

TEST(MiniDumpTest, ExceptionModuleAndSystemStreams) {
  const Bytes dump(BuildMiniDump(SampleContent()));
  const std::uint32_t exception = dump.Stream(6);
  EXPECT_EQ(dump.At<std::uint32_t>(exception), 4322u);
  EXPECT_EQ(dump.At<std::uint32_t>(exception + 8), 11u);   // code: the signal
  EXPECT_EQ(dump.At<std::uint32_t>(exception + 12), 1u);   // flags: si_code
  EXPECT_EQ(dump.At<std::uint64_t>(exception + 24), 0x10u);
  // The exception record takes 152 bytes from offset 8 on. After it come the context's size at 160
  // and its position at 164, which must lead to the registers of thread 4322.
  const std::uint32_t contextRva = dump.At<std::uint32_t>(exception + 164);
  EXPECT_EQ(dump.At<std::uint64_t>(contextRva + 0xF8), 0x400000u + 4322);

  const std::uint32_t modules = dump.Stream(4);
  ASSERT_EQ(dump.At<std::uint32_t>(modules), 1u);
  EXPECT_EQ(dump.At<std::uint64_t>(modules + 4), 0x400000u);
  EXPECT_EQ(dump.At<std::uint32_t>(modules + 12), 0x2000u);
  // The path went in as UTF-8, where the last letter takes two bytes, and must come out as one
  // UTF-16 unit.
  EXPECT_EQ(dump.String(dump.At<std::uint32_t>(modules + 4 + 20)), u"/opt/zaq/app\u00e9");
  const std::uint32_t cvSize = dump.At<std::uint32_t>(modules + 4 + 76);
  const std::uint32_t cv = dump.At<std::uint32_t>(modules + 4 + 80);
  // 4 bytes of signature and the 4 bytes of the build id. The id keeps its byte order, so de ad be
  // ef reads as 0xefbeadde in a little-endian number.
  EXPECT_EQ(cvSize, 8u);
  EXPECT_EQ(dump.At<std::uint32_t>(cv), 0x4270454Cu);  // "BpEL"
  EXPECT_EQ(dump.At<std::uint32_t>(cv + 4), 0xefbeaddeu);

  const std::uint32_t system = dump.Stream(7);
  EXPECT_EQ(dump.At<std::uint16_t>(system), 9u);  // AMD64
  // Processor count and system text depend on the machine running the test, so only a lower bound
  // and the beginning are checked.
  EXPECT_GE(dump.At<std::uint8_t>(system + 6), 1u);
  EXPECT_EQ(dump.At<std::uint32_t>(system + 20), 0x8201u);  // Linux
  const std::u16string osText = dump.String(dump.At<std::uint32_t>(system + 24));
  EXPECT_EQ(osText.rfind(u"Linux ", 0), 0u);

  const std::uint32_t misc = dump.Stream(15);
  EXPECT_EQ(dump.At<std::uint32_t>(misc + 8), 4321u);
}

TEST(MiniDumpTest, FileReplacesTheOldOneAndIsRecognised) {
  char folder[] = "/tmp/hlv-minidump-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/_mini_dump.dmp";
  std::FILE* old = std::fopen(path.c_str(), "w");
  ASSERT_NE(old, nullptr);
  // The old file is 1 MiB, so that a writer which did not cut it off would leave a tail and fail
  // the size check.
  std::fputs(std::string(1 << 20, 'x').c_str(), old);
  std::fclose(old);
  ASSERT_TRUE(WriteMiniDump(path, SampleContent()));
  EXPECT_EQ(static_cast<std::size_t>(std::filesystem::file_size(path)), BuildMiniDump(SampleContent()).size());
  std::string description;
  // Asks the `file` tool as an independent reader of the format. If it is not installed, the
  // description stays empty and the expectation below fails.
  if (std::FILE* file = popen(("file -b '" + path + "'").c_str(), "r")) {
    char line[256] = {};
    if (std::fgets(line, sizeof(line), file) != nullptr) description = line;
    pclose(file);
  }
  // An EXPECT lets the test go on after a failure, so the folder is still removed.
  EXPECT_EQ(description.rfind("Mini DuMP crash report", 0), 0u) << description;
  std::filesystem::remove_all(folder);
}

}  // namespace
