// zaq-utils stays up after start-up with its launcher window, and ends
// through the launcher's close: the window manager's close request, the
// theme's question (which takes the keyboard) kept by Escape, then
// answered Yes by Return, the core shut down, a clean exit; and ends cleanly
// on SIGTERM after keeping aside a layout it could not read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/tests/LauncherOnScreen.h"
#include "platform/window/tests/XSession.h"

namespace {

namespace fs = std::filesystem;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RequestClose;
using hlv::platform::testing::RunProgram;

class Resident : public LauncherOnScreen {
 protected:
  void Start() {
    Spawn();  // with the pictures: the question's buttons are pictures
  }
};

TEST_F(Resident, RunsUntilTheLauncherIsClosed) {
  Start();
  unsigned long launcher = 0;
  ASSERT_TRUE(WaitUntil([&] { return Ended() || (launcher = FindWindow("ZAQ Utils - Launcher")) != 0; }));
  ASSERT_FALSE(Ended()) << Output();
  // Start-up is done once a second start could reach the program.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Socket()); })) << Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(Ended()) << "the program stays up after start-up";

  // The theme's Yes/No box asks, and takes the keyboard as it opens:
  // Escape leaves the program running, Return answers Yes. Each key is
  // typed until its effect shows.
  auto typeUntil = [&](const char* key, auto done) {
    return WaitUntil([&] {
      if (done()) return true;
      RunProgram({"xdotool", "key", key});
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      return done();
    });
  };
  auto question = [] { return FindWindow("Message Box Window") != 0; };
  RequestClose(launcher);
  ASSERT_TRUE(WaitUntil(question)) << Output();
  ASSERT_TRUE(typeUntil("Escape", [&] { return !question(); })) << "Escape did not reach the box";
  EXPECT_FALSE(Ended()) << "Escape keeps the program";
  RequestClose(launcher);
  ASSERT_TRUE(WaitUntil(question)) << Output();
  ASSERT_TRUE(typeUntil("Return", [&] { return Ended(); })) << "Return did not answer the box\n" << Output();
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
  const std::string output = Output();
  EXPECT_NE(output.find("Cleaning up launcher..."), std::string::npos) << output;
  EXPECT_NE(output.find("Cleaning up Helvar..."), std::string::npos) << output;
}

// A layout nested 150,000 deep is kept aside as it was and the shipped one
// serves; the program still ends cleanly (freeing such a tree, read whole,
// overflowed the stack at every exit).
TEST_F(Resident, ALayoutNestedTooDeepIsKeptAsideAndSigtermEndsCleanly) {
  std::string layout = "<Launcher>";
  for (int i = 0; i < 150000; ++i) layout += "<menu>";
  for (int i = 0; i < 150000; ++i) layout += "</menu>";
  layout += "</Launcher>";
  std::ofstream(folder_ + "/Launcher.xml", std::ios::binary) << layout;
  Start();
  ASSERT_TRUE(WaitUntil([&] { return Ended() || (fs::exists(Socket()) && FindWindow("ZAQ Utils - Launcher")); }))
      << Output();
  ASSERT_FALSE(Ended()) << Output();

  kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
  std::vector<std::string> backups;
  for (const auto& entry : fs::directory_iterator(folder_))
    if (entry.path().filename().string().rfind("Launcher.xml.broken-", 0) == 0) backups.push_back(entry.path());
  ASSERT_EQ(backups.size(), 1u) << Output();
  EXPECT_TRUE(ReadFile(backups[0]) == layout) << "the kept layout differs from the one written";
}

}  // namespace
