// The program's start changes its environment (its own setting for the
// toolkit's display, and the toolkit's settings in its start) only while no
// other thread runs: getenv takes no lock, and an addition that outgrows
// the C library's array of variables frees the old array, which a thread
// reading the environment then reads freed (a crash of the start, seldom,
// depending on the count of variables). A preloaded watcher notes every
// change with the threads beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "launcher/tests/LauncherFolder.h"

namespace {

class StartEnvironment : public RunningLauncher {};

TEST_F(StartEnvironment, ChangesOnlyWhileNoOtherThreadRuns) {
  WriteLauncherOnlySettings();
  const std::string watch = root_ + "/environment.txt";
  // The sanitizers' run-time, where the program has one, is not the first
  // library when the watcher comes first.
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  Spawn({"HLV_ENVIRONMENT_WATCH=" + watch, std::string("LD_PRELOAD=") + HLV_ENVIRONMENT_WATCH_LIBRARY,
         std::string("ASAN_OPTIONS=") + (sanitizerOptions ? sanitizerOptions : "") + ":verify_asan_link_order=0"});
  ASSERT_TRUE(WaitUntil([&] { return Ended() || std::filesystem::exists(Socket()); }, 60000)) << Output();
  ASSERT_FALSE(Ended()) << "ended during its start: " << Output();
  kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << Output();

  const std::string changes = ReadFile(watch);
  // The program's own change, before the toolkit opens the display: the
  // watcher saw the start.
  EXPECT_NE(changes.find("setenv GDK_GL beside \n"), std::string::npos) << changes;
  std::istringstream lines(changes);
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.substr(line.find(" beside ") + 8), "") << "changed beside other threads: " << line;
}

}  // namespace
