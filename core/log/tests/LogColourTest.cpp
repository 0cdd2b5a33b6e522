/*
 * Runs the probe program as a child process and checks the bytes it prints, once on a
 * pseudo-terminal and once on a pipe. The probe is looked up beside the test binary, so both have
 * to be in the same folder. The terminal test searches for fragments, while the pipe test compares
 * the whole output.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

std::string ProbePath() {
  char self[PATH_MAX] = {};
  // readlink adds no terminator and returns -1 on failure, so the string is bounded by the length,
  // and a failure gives an empty path.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, length > 0 ? static_cast<std::size_t>(length) : 0);
  return path.substr(0, path.rfind('/')) + "/log_colour_probe";
}

std::string RunAndRead(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(LogColourTest, TerminalGetsColoursForErrorWarningAndInformation) {
  // script gives the probe a pseudo-terminal as standard output.
  const std::string out = RunAndRead("script -qc '" + ProbePath() + "' /dev/null");
  EXPECT_NE(out.find("\x1b[1;31m[E] <probe> : error\x1b[0m"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[33m[W] <probe> : warning\x1b[0m"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[32m[I] <probe> : information\x1b[0m"), std::string::npos) << out;
  // Debug and verbose keep the terminal's colour: the line starts right after the previous reset.
  EXPECT_NE(out.find("\x1b[0m\r\n[D] <probe> : debug\r\n[V] <probe> : verbose"), std::string::npos) << out;
}

TEST(LogColourTest, PipeGetsPlainLines) {
  const std::string out = RunAndRead(ProbePath());
  EXPECT_EQ(out,
            "[E] <probe> : error\n[W] <probe> : warning\n[I] <probe> : information\n"
            "[D] <probe> : debug\n[V] <probe> : verbose\n");
}

}  // namespace
