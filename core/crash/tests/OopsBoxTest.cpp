// The "Oops!" box under a real X server: it appears after the crash, closes
// on Return, and only then does the process end by its signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "CrashRun.h"

using namespace crashtest;

namespace {

std::string FindOopsWindow(int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string found = CommandOutput("xdotool search --name '^Oops!$' 2>/dev/null");
    if (!found.empty()) return found.substr(0, found.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

TEST(OopsBoxTest, BoxAppearsAfterTheReportAndClosesOnReturn) {
  ProgramFolder program;
  TempFolder workingFolder;
  const pid_t crashme = StartCrashme("segv-thread", program, workingFolder.Path(), true);
  const std::string window = FindOopsWindow(30);
  ASSERT_FALSE(window.empty()) << "no 'Oops!' window";
  // The report is complete while the box is still up.
  EXPECT_NE(ReadFile(program.File("_call_stack.log")).find("Call Stack:"), std::string::npos);
  EXPECT_EQ(waitpid(crashme, nullptr, WNOHANG), 0) << "the process must wait for the box";
  // Return goes to the focused window; other windows on the display may take
  // the focus back, so focus and press again while the box is still up.
  int status = -1;
  for (int attempt = 0; attempt < 10 && status == -1; ++attempt) {
    CommandOutput("xdotool windowfocus --sync " + window + " key Return 2>/dev/null");
    status = WaitForExit(crashme, 2, false);
  }
  if (status == -1) status = WaitForExit(crashme, 1);
  ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_TRUE(FindOopsWindow(0).empty());
}

}  // namespace
