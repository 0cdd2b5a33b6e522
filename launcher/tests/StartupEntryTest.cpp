// The start-up entry the launcher program writes on its first run, in a
// temporary program folder with its own XDG_CONFIG_HOME.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/tests/LauncherFolder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class StartupEntry : public LauncherFolder {
 protected:
  // Starts the program and waits until `path` exists or the program ends;
  // a program still running then is stopped.
  void RunUntil(const std::string& path) {
    const std::string program = folder_ + "/zaq-utils";
    const std::string config = "XDG_CONFIG_HOME=" + root_ + "/xdg";
    std::vector<std::string> environment = {config};
    for (char** entry = environ; *entry; ++entry)
      if (std::string(*entry).rfind("XDG_CONFIG_HOME=", 0) != 0) environment.push_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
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
  ASSERT_TRUE(fs::exists(entry));
  const std::string text = ReadFile(entry);
  EXPECT_NE(text.find("\nName=ZAQ Utils\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=" + folder_ + "/zaq-utils\n"), std::string::npos) << text;
  EXPECT_EQ(std::system(("desktop-file-validate '" + entry + "'").c_str()), 0) << text;
}

}  // namespace
