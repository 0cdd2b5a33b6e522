// The start-up entry the launcher program writes on its first run, in a
// temporary program folder with its own XDG_CONFIG_HOME.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "launcher/tests/LauncherFolder.h"

namespace fs = std::filesystem;

namespace {

class StartupEntry : public LauncherFolder {
 protected:
  // Starts the program and waits until `path` exists or the program ends;
  // a program still running then is stopped.
  void RunUntil(const std::string& path) {
    const pid_t pid = Spawn({}, root_ + "/out.txt");
    ASSERT_NE(pid, 0);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 300 && !ended && !fs::exists(path); ++i) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
    }
  }
};

TEST_F(StartupEntry, FirstRunWritesAValidStartUpEntryWithTheDisplayName) {
  const std::string entry = root_ + "/xdg/autostart/zaq-utils.desktop";
  RunUntil(entry);
  ASSERT_TRUE(fs::exists(entry)) << ReadFile(root_ + "/out.txt");
  const std::string text = ReadFile(entry);
  EXPECT_NE(text.find("\nName=ZAQ Utils\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=" + folder_ + "/zaq-utils\n"), std::string::npos) << text;
  EXPECT_EQ(std::system(("desktop-file-validate '" + entry + "'").c_str()), 0) << text;
}

}  // namespace
