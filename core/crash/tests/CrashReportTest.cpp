// Crashes crashme in every way it knows and judges what the reporter left in
// the program folder, against gdb's view of the same crash and file(1)'s
// view of the dump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "CrashRun.h"

using namespace crashtest;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

struct CrashCase {
  const char* mode;
  int signal;
  const char* function;  // the crashme function the crash belongs to
  // Whether two runs crash at the same line. Where a stack overflows depends
  // on the stack's random start, so another run may fault a line earlier.
  bool sameLineEveryRun = true;
};

const CrashCase kCases[] = {
    {"segv-ui", SIGSEGV, "CrashMe::WriteThroughNull"},
    {"segv-thread", SIGSEGV, "CrashMe::WriteThroughNull"},
    {"stack-overflow", SIGSEGV, "CrashMe::Recurse", false},
    {"abort", SIGABRT, "CrashMe::CallAbort"},
    {"throw-thread", SIGABRT, "CrashMe::ThrowFromWorker"},
    {"divide-zero", SIGFPE, "CrashMe::DivideByZero"},
    {"segv-racing-threads", SIGSEGV, "CrashMe::WriteThroughNull"},
    {"segv-after-foreign-handler", SIGSEGV, "CrashMe::WriteThroughNull"},
    {"throw-after-foreign-handler", SIGABRT, "CrashMe::ThrowFromWorker"},
    {"segv-at-exit", SIGSEGV, "CrashMe::WriteThroughNull"},
};

void PrintTo(const CrashCase& crash, std::ostream* out) { *out << crash.mode; }

// A crashme source frame: function name without parameters, and line.
using SourceFrame = std::pair<std::string, int>;

// The crashed thread's section of "_call_stack.log".
std::string CrashedStack(const std::string& report) {
  const std::size_t begin = report.find("Call Stack:\r\n");
  if (begin == std::string::npos) return {};
  const std::size_t end = report.find("Call Stack (thread", begin);
  return report.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::vector<SourceFrame> ReportedCrashmeFrames(const std::string& stack) {
  static const std::regex line(R"(\S*crashme\.cpp \((\d+)\): ([A-Za-z_0-9:]+)[^\r]*\r)");
  std::vector<SourceFrame> frames;
  for (std::sregex_iterator it(stack.begin(), stack.end(), line), end; it != end; ++it)
    frames.emplace_back((*it)[2].str(), std::stoi((*it)[1].str()));
  return frames;
}

std::vector<SourceFrame> GdbCrashmeFrames(const std::string& backtrace) {
  // gdb names a function with or without its parameter types, then lists
  // the argument values.
  static const std::regex line(
      R"(#\d+ +(?:0x[0-9a-f]+ in )?([A-Za-z_0-9:]+)(?:\([^)]*\))? \(.*\) at \S*crashme\.cpp:(\d+))");
  std::vector<SourceFrame> frames;
  for (std::sregex_iterator it(backtrace.begin(), backtrace.end(), line), end; it != end; ++it)
    frames.emplace_back((*it)[1].str(), std::stoi((*it)[2].str()));
  return frames;
}

// Reads little-endian numbers out of the dump by the documented offsets.
class DumpReader {
 public:
  explicit DumpReader(std::string bytes) : bytes_(std::move(bytes)) {}
  std::uint32_t U32(std::size_t offset) const {
    std::uint32_t value = 0;
    if (offset + 4 <= bytes_.size()) std::memcpy(&value, bytes_.data() + offset, 4);
    return value;
  }
  // The offset of a stream's data, or 0 when the dump has none of that type.
  std::uint32_t Stream(std::uint32_t type) const {
    const std::uint32_t count = U32(8), directory = U32(12);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (U32(directory + i * 12) == type) return U32(directory + i * 12 + 8);
    }
    return 0;
  }
  std::string Utf16At(std::uint32_t rva) const {
    std::string text;
    for (std::uint32_t i = 0; i < U32(rva) / 2; ++i) text += static_cast<char>(bytes_[rva + 4 + i * 2]);
    return text;
  }

 private:
  std::string bytes_;
};

class CrashReportTest : public ::testing::TestWithParam<CrashCase> {
 protected:
  // Crashes crashme with the report going to program_; old report files are
  // there already and must be replaced.
  void Crash() {
    WriteFile(program_.File("_call_stack.log"), "old report\n");
    WriteFile(program_.File("_mini_dump.dmp"), "old dump\n");
    const int status = WaitForExit(StartCrashme(GetParam().mode, program_, workingFolder_.Path(), false), 60);
    ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    report_ = ReadFile(program_.File("_call_stack.log"));
  }

  ProgramFolder program_;
  TempFolder workingFolder_;
  std::string report_;
};

TEST_P(CrashReportTest, CallStackFileNamesTheFaultWhereverTheProcessRan) {
  ASSERT_NO_FATAL_FAILURE(Crash());
  EXPECT_THAT(report_, StartsWith("Environment: Symbol-SearchPath: '"));
  EXPECT_THAT(report_, HasSubstr("OS-Version: "));
  EXPECT_THAT(report_, HasSubstr("\r\nLoaded Modules:\r\n" HLV_CRASHME ":crashme ("));
  EXPECT_THAT(report_, HasSubstr("\r\nFault Module:\r\n" HLV_CRASHME "\r\n"));
  const std::string stack = CrashedStack(report_);
  ASSERT_FALSE(stack.empty()) << report_;
  const std::vector<SourceFrame> frames = ReportedCrashmeFrames(stack);
  ASSERT_FALSE(frames.empty()) << stack;
  EXPECT_EQ(frames.front().first, GetParam().function) << stack;
  // A run of one repeating frame (the overflowing recursion) ends after 1000
  // repeats instead of listing the whole stack.
  EXPECT_LT(frames.size(), 1100u);
  EXPECT_TRUE(std::filesystem::is_empty(workingFolder_.Path())) << "nothing belongs in the working folder";
}

TEST_P(CrashReportTest, MiniDumpIsAMinidumpOfTheCrashedThread) {
  ASSERT_NO_FATAL_FAILURE(Crash());
  EXPECT_THAT(CommandOutput("file -b '" + program_.File("_mini_dump.dmp") + "'"), StartsWith("Mini DuMP crash report"));
  const DumpReader dump(ReadFile(program_.File("_mini_dump.dmp")));
  const std::uint32_t exception = dump.Stream(6), threadList = dump.Stream(3), moduleList = dump.Stream(4);
  ASSERT_NE(exception, 0u);
  ASSERT_NE(threadList, 0u);
  ASSERT_NE(moduleList, 0u);
  EXPECT_EQ(dump.U32(exception + 8), static_cast<std::uint32_t>(GetParam().signal));
  const std::uint32_t crashedThread = dump.U32(exception);
  bool listed = false;
  for (std::uint32_t i = 0; i < dump.U32(threadList); ++i) listed |= dump.U32(threadList + 4 + i * 48) == crashedThread;
  EXPECT_TRUE(listed) << "crashed thread " << crashedThread << " is not in the thread list";
  // The crashed thread's stack memory is there, at its stack pointer (just
  // below it after an overflow, where the pointer left the stack).
  const std::uint32_t context = dump.U32(exception + 164);
  const std::uint64_t rsp = dump.U32(context + 0x98) | static_cast<std::uint64_t>(dump.U32(context + 0x9C)) << 32;
  for (std::uint32_t i = 0; i < dump.U32(threadList); ++i) {
    const std::uint32_t thread = threadList + 4 + i * 48;
    if (dump.U32(thread) != crashedThread) continue;
    const std::uint64_t start = dump.U32(thread + 24) | static_cast<std::uint64_t>(dump.U32(thread + 28)) << 32;
    const std::uint32_t size = dump.U32(thread + 32);
    EXPECT_GT(size, 0u);
    EXPECT_TRUE(rsp + 65536 >= start && rsp < start + size) << std::hex << rsp << " not in stack at " << start;
  }
  std::vector<std::string> modules;
  for (std::uint32_t i = 0; i < dump.U32(moduleList); ++i)
    modules.push_back(dump.Utf16At(dump.U32(moduleList + 4 + i * 108 + 20)));
  EXPECT_THAT(modules, ::testing::Contains(std::string(HLV_CRASHME)));
}

TEST_P(CrashReportTest, FramesAgreeWithGdb) {
  ASSERT_NO_FATAL_FAILURE(Crash());
  const std::vector<SourceFrame> reported = ReportedCrashmeFrames(CrashedStack(report_));
  ProgramFolder gdbProgram;
  const std::string backtrace = CommandOutput(
      "cd '" + workingFolder_.Path() + "' && env -u DISPLAY gdb -batch -nx -iex 'set debuginfod enabled off' "
      "-ex run -ex 'bt 12' --args '" HLV_CRASHME "' " + GetParam().mode + " '" + gdbProgram.Path() + "' 2>&1");
  const std::vector<SourceFrame> expected = GdbCrashmeFrames(backtrace);
  ASSERT_FALSE(expected.empty()) << backtrace;
  const std::size_t compared = std::min<std::size_t>({4, expected.size(), reported.size()});
  ASSERT_GE(compared, 2u) << "gdb:\n" << backtrace << "\nreport:\n" << CrashedStack(report_);
  std::vector<SourceFrame> ours(reported.begin(), reported.begin() + compared);
  std::vector<SourceFrame> theirs(expected.begin(), expected.begin() + compared);
  if (!GetParam().sameLineEveryRun) ours.front().second = theirs.front().second = 0;
  EXPECT_EQ(ours, theirs)
      << "gdb:\n" << backtrace << "\nreport:\n" << CrashedStack(report_);
}

TEST(CrashReportWithoutHelperTest, ProcessStillEndsByItsSignal) {
  ProgramFolder program(false);
  TempFolder workingFolder;
  const int status = WaitForExit(StartCrashme("segv-ui", program, workingFolder.Path(), false), 60);
  ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_FALSE(std::filesystem::exists(program.File("_call_stack.log")));
}

INSTANTIATE_TEST_SUITE_P(Modes, CrashReportTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                           std::string name = info.param.mode;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
