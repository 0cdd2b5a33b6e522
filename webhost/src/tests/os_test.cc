// The os binding against the system's own tools and files.
#include "page_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The first line a shell command prints.
std::string Tool(const char* command) {
  // Stays empty when the command cannot be run or prints nothing. The line end is cut off so the
  // text compares directly with script's answer.
  std::string line;
  if (FILE* pipe = popen(command, "r")) {
    char buffer[4096];
    if (std::fgets(buffer, sizeof(buffer), pipe)) line = buffer;
    pclose(pipe);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// A "Name: N kB" figure of /proc/meminfo in bytes.
double MemInfo(const std::string& name) {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  double kilobytes = 0;
  std::string unit;
  // Reads three words at a time. A figure without a unit shifts the reading by a word and soon
  // ends the loop, so a name must come before such lines to be found.
  while (meminfo >> key >> kilobytes >> unit)
    if (key == name + ":") return kilobytes * 1024;
  // A negative figure also makes the callers' tolerance negative, so a missing name fails their
  // comparison.
  return -1;
}

class OsTest : public PageTest {
 protected:
  OsTest() {
    Open("file:///tmp/page.html");
    Run("var os = cvjs.process.binding('os');");
  }
};

TEST_F(OsTest, NamesMatchTheSystemTools) {
  EXPECT_EQ(Tool("hostname"), Run("os.getHostname()"));
  EXPECT_EQ(Tool("uname -r"), Run("os.getOSRelease()"));
  EXPECT_EQ(Tool("uname -s"), Run("os.getOSType()"));
  EXPECT_EQ(std::getenv("HOME"), Run("os.getHomeDirectory()"));
}

TEST_F(OsTest, CountsAndFiguresMatchProc) {
  // With --all, nproc counts the installed processors and not just those this process may run on.
  EXPECT_EQ(std::atof(Tool("nproc --all").c_str()), Number("os.getCPUs().length"));
  double total = MemInfo("MemTotal");
  EXPECT_NEAR(total, Number("os.getTotalMem()"), total * 0.05);
  double available = MemInfo("MemAvailable");
  // Free memory is judged by MemAvailable, which includes memory the kernel can reclaim; MemFree
  // would be much lower on a busy system.
  EXPECT_NEAR(available, Number("os.getFreeMem()"), available * 0.05);
  std::ifstream proc_uptime("/proc/uptime");
  double uptime = 0;
  proc_uptime >> uptime;
  EXPECT_NEAR(uptime, Number("os.getUptime()"), 2.0);
  std::ifstream loadavg("/proc/loadavg");
  double one_minute = 0;
  loadavg >> one_minute;
  // The tolerance grows with the load: at 4.0 it is 0.5 + 2.0 = 2.5.
  EXPECT_NEAR(one_minute, Number("os.getLoadAvg()[0]"), 0.5 + one_minute * 0.5);
}

TEST_F(OsTest, HomeDirectoryLongerThanASmallBufferIsAnswered) {
  const char* saved = std::getenv("HOME");
  // Copied before setenv, which may invalidate the text getenv pointed to.
  std::string home = saved ? saved : "";
  // 1 + 600 + 1 + 600 = 1202 characters; the folder need not exist.
  std::string long_home = "/" + std::string(600, 'h') + "/" + std::string(600, 'o');
  setenv("HOME", long_home.c_str(), 1);
  EXPECT_EQ(long_home, Run("os.getHomeDirectory()"));
  setenv("HOME", home.c_str(), 1);
}

TEST_F(OsTest, CpuEntriesHaveTheirShape) {
  // Joining the keys checks their order as well as their names.
  EXPECT_EQ("model,speed,times|user,nice,sys,idle,irq",
            Run("var cpu = os.getCPUs()[0];"
                "Object.keys(cpu).join() + '|' + Object.keys(cpu.times).join()"));
  EXPECT_EQ("string number number", Run("typeof cpu.model + ' ' + typeof cpu.speed + ' ' + typeof cpu.times.idle"));
}

}  // namespace
