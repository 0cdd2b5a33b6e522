/*
 * Checks that the command line a crashing process prepares for its helper is read back unchanged.
 * The tests build a CrashCommandLine from helper path and report folder, let Fill write the
 * numbers of the crash, and hand the resulting argument array to Parse. The last test feeds Parse
 * hand-written arguments instead, to show how strict it is about count, names, width and values.
 */
#include "platform/crash/CrashCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using hlv::platform::crash::CrashCommandLine;
using hlv::platform::crash::CrashFacts;

namespace {

// Argv() ends with a null pointer, as exec expects. The copy leaves that out, so its size is the
// argc that Parse takes. The pointers still lead into `commandLine`, which must outlive the
// result.
std::vector<const char*> ArgvOf(const CrashCommandLine& commandLine) {
  std::vector<const char*> argv;
  for (char* const* arg = commandLine.Argv(); *arg != nullptr; ++arg) argv.push_back(*arg);
  return argv;
}

TEST(CrashCommandLineTest, FilledSlotsParseBackToTheSameFacts) {
  CrashCommandLine commandLine("/opt/zaq/zaq-crash-helper", "/opt/zaq folder");
  // The values probe the edges: the largest 32-bit tid, a negative code whose sign must survive,
  // and an address with its top bit set.
  commandLine.Fill(4194304, 2147483647, 11, -6, 0xFFFFFFFFFFFFF000ull, 0x7FFDDEADBEEFull);
  const std::vector<const char*> argv = ArgvOf(commandLine);
  EXPECT_STREQ(commandLine.Path(), "/opt/zaq/zaq-crash-helper");
  EXPECT_STREQ(argv[0], commandLine.Path());
  const auto facts = CrashCommandLine::Parse(static_cast<int>(argv.size()), argv.data());
  ASSERT_TRUE(facts.has_value());
  EXPECT_EQ(facts->pid, 4194304);
  EXPECT_EQ(facts->tid, 2147483647);
  EXPECT_EQ(facts->signal, 11);
  EXPECT_EQ(facts->code, -6);
  EXPECT_EQ(facts->faultAddress, 0xFFFFFFFFFFFFF000ull);
  EXPECT_EQ(facts->contextAddress, 0x7FFDDEADBEEFull);
  EXPECT_EQ(facts->folder, "/opt/zaq folder");
}

TEST(CrashCommandLineTest, FillingAgainOverwritesEverySlot) {
  CrashCommandLine commandLine("/h", "/f");
  // Wide values go first, so that a digit left behind by the second Fill would show: 999 is 3e7 in
  // hexadecimal, and 1 must replace all three digits.
  commandLine.Fill(999, 999, 31, 99, ~0ull, ~0ull);
  commandLine.Fill(1, 2, 6, 0, 0, 0);
  const std::vector<const char*> argv = ArgvOf(commandLine);
  const auto facts = CrashCommandLine::Parse(static_cast<int>(argv.size()), argv.data());
  ASSERT_TRUE(facts.has_value());
  EXPECT_EQ(facts->pid, 1);
  EXPECT_EQ(facts->tid, 2);
  EXPECT_EQ(facts->signal, 6);
  EXPECT_EQ(facts->code, 0);
  EXPECT_EQ(facts->faultAddress, 0u);
}

TEST(CrashCommandLineTest, RejectsCommandLinesThatAreNotOurs) {
  // Each number is exactly 16 hexadecimal digits, so this pid is 16, not 10.
  const char* good[] = {"helper", "--pid=0000000000000010", "--tid=0000000000000011", "--signal=000000000000000b",
                        "--code=0000000000000001", "--address=0000000000000000", "--context=0000000000001000",
                        "--folder=/tmp"};
  // The untouched line must parse, or the rejections below would prove nothing.
  ASSERT_TRUE(CrashCommandLine::Parse(8, good).has_value());
  struct Case {
    int index;
    const char* replacement;
  } cases[] = {
      {1, "--pid=10"},                    // not fixed width
      {1, "--pid=00000000000000zz"},      // not hexadecimal
      {1, "--pid=0000000000000000"},      // no process
      {2, "--thread=0000000000000011"},   // wrong name
      {3, "--signal=0000000000000000"},   // no signal
      {7, "--folder=relative/folder"},    // the report folder must be absolute
      {7, "/tmp"},                        // no option name
  };
  for (const Case& c : cases) {
    const char* argv[8];
    std::copy(std::begin(good), std::end(good), argv);
    // One argument is replaced at a time, so a rejection can only come from that one.
    argv[c.index] = c.replacement;
    EXPECT_FALSE(CrashCommandLine::Parse(8, argv).has_value()) << c.replacement;
  }
  // Seven arguments lack the folder; one is the bare program name.
  EXPECT_FALSE(CrashCommandLine::Parse(7, good).has_value());
  EXPECT_FALSE(CrashCommandLine::Parse(1, good).has_value());
}

}  // namespace
