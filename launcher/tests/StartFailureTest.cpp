// A start whose framework cannot come up: zaq-utils in a temporary program
// folder, on a private display, with a font configuration that finds no
// face, so the UI manager and with it Core::Initial fail while the boot
// animation plays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/tests/LauncherFolder.h"

namespace fs = std::filesystem;

namespace {

class StartFailure : public LauncherFolder {
 protected:
  // Runs the program to its end (killed after a minute); its wait status.
  int RunToEnd(const std::vector<std::string>& environment) {
    const pid_t pid = Spawn({}, root_ + "/out.txt", environment);
    EXPECT_NE(pid, 0);
    int status = 0;
    for (int i = 0; i < 600; ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the program did not end";
    return status;
  }
};

TEST_F(StartFailure, WhatTheFrameworkBroughtUpIsCleanedUpBeforeTheProgramEnds) {
  const std::string fonts = root_ + "/fonts.conf";
  std::ofstream(fonts) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n";
  std::ofstream(folder_ + "/VERBOSE_MODE").put('\n');
  // The boot animation starts before the UI manager fails and plays on.
  std::ofstream(folder_ + "/Configs/core.xml")
      << "<configuration><config catalog=\"Appearance\"><property key=\"BootAnimate\" value=\"1\"/></config>"
         "</configuration>\n";

  const int status = RunToEnd({"FONTCONFIG_FILE=" + fonts});
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << ReadFile(root_ + "/out.txt");
  EXPECT_NE(WEXITSTATUS(status), 0);
  // Under the sanitizers a leak also ends the program with a failure: only
  // the report tells it from the failed start.
  EXPECT_EQ(ReadFile(root_ + "/out.txt").find("Sanitizer"), std::string::npos) << ReadFile(root_ + "/out.txt");

  const std::string log = ReadFile(folder_ + "/_verbose.log");
  std::size_t at = 0;
  for (const char* line : {"[E] <Helvar> : UI manager not initialized.", "[E] <Helvar> : Helvar not initialized.",
                           "[I] <Helvar> : Cleaning up Helvar...",
                           "[D] <Helvar> : Waiting for startup animation to finish...",
                           "[I] <Helvar> : Cleaning up task manager...",
                           "[I] <Helvar> : Cleaning up utilities..."}) {
    const std::size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
    at = found;
  }
  EXPECT_EQ(log.find("ZAQ Utils started."), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(Socket())) << "nobody answers a second start";
}

}  // namespace
