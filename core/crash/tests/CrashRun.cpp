/*
 * Gives the crash tests and the benchmark their folders, processes and file access. A caller makes
 * the folders, starts crashme with them and hands the pid to WaitForExit, which polls until the
 * process ends or its time is up. The program folder must outlive that wait, since the report is
 * read from it afterwards.
 */
#include "CrashRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace crashtest {

TempFolder::TempFolder() {
  // mkdtemp writes the final name over the X's, so the pattern must be a writable array.
  char pattern[] = "/tmp/hlv-crash-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ProgramFolder::ProgramFolder(bool withHelper) {
  if (!withHelper) return;
  const std::string helper = HLV_CRASH_HELPER;
  std::filesystem::create_symlink(helper, Path() + "/" + std::filesystem::path(helper).filename().string());
}

pid_t StartCrashme(const std::string& mode, const ProgramFolder& program, const std::string& workingFolder,
                   bool withDisplay) {
  const pid_t child = fork();
  if (child == 0) {
    // _exit skips the exit handlers and stdio buffers inherited from the parent; 120 marks a
    // failed chdir, 121 a failed execl.
    if (chdir(workingFolder.c_str()) != 0) _exit(120);
    if (!withDisplay) unsetenv("DISPLAY");
    execl(HLV_CRASHME, HLV_CRASHME, mode.c_str(), program.Path().c_str(), static_cast<char*>(nullptr));
    _exit(121);
  }
  return child;
}

int WaitForExit(pid_t pid, int timeoutSeconds, bool killLate) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The child stays running and unreaped, so the same pid can be waited for again.
      if (!killLate) return -1;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string CommandOutput(const std::string& commandLine) {
  std::string output;
  if (FILE* pipe = popen(commandLine.c_str(), "r")) {
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

}  // namespace crashtest
