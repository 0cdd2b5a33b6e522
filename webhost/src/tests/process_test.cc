// Process functions whose judges are outside script: the process's own
// memory, a child process, the working folder and the file mask.
#include "page_fixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>
#include <uv.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

extern char** environ;

namespace {

class ProcessTest : public PageTest {
 protected:
  ProcessTest() {
    page_ = Open("file:///tmp/page.html");
    Run("var process = cvjs.process;");
  }
  CefRefPtr<CefV8Context> page_;
};

// Restores the working folder and removes the folders a test made.
class FolderGuard {
 public:
  // Remembers the working folder and makes a new one without entering it. mkdtemp writes the final
  // name into its argument, so the pattern has to be a writable array.
  FolderGuard() {
    char buffer[PATH_MAX];
    start_ = getcwd(buffer, sizeof(buffer));
    char pattern[] = "/tmp/webhost-cwd-XXXXXX";
    root_ = mkdtemp(pattern);
  }
  ~FolderGuard() {
    // Goes back before deleting, because the test may have left the process inside the folder that
    // is about to disappear, and later tests need a working folder that exists.
    EXPECT_EQ(0, chdir(start_.c_str()));
    std::string command = "rm -rf '" + root_ + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
  }
  const std::string& root() const { return root_; }

 private:
  std::string start_;
  std::string root_;
};

// The text Run gives for a failed libuv call: code name, libuv's message, then the call, such as
// "ENOENT: no such file or directory, uv_chdir".
std::string UvMessage(int err, const char* syscall) {
  return std::string("throws: Uncaught Error: ") + uv_err_name(err) + ": " + uv_strerror(err) +
         ", " + syscall;
}

TEST_F(ProcessTest, MemoryUsageIsTheResidentSetOfThisProcess) {
  double rss = Number("process.memoryUsage().rss");
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  // statm counts pages, the second figure being the resident ones: 5000 pages of 4096 bytes are
  // 20480000 bytes. Memory use can move between the two readings, hence the 10 percent.
  double expected = resident * static_cast<double>(sysconf(_SC_PAGESIZE));
  EXPECT_NEAR(expected, rss, expected * 0.10);
}

TEST_F(ProcessTest, KillSignalsAChildAndReportsFailuresAsCodes) {
  pid_t child = 0;
  char sleep_program[] = "sleep";
  char seconds[] = "30";
  char* argv[] = {sleep_program, seconds, nullptr};
  ASSERT_EQ(0, posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ));
  // Signal 0 delivers nothing and just checks that the process can be signalled.
  EXPECT_EQ(0, Number("process._kill(" + std::to_string(child) + ", 0)"));
  EXPECT_EQ(0, Number("process._kill(" + std::to_string(child) + ", " + std::to_string(SIGTERM) + ")"));
  int status = 0;
  // Reaps the child and yields its cause of death. Ending by SIGTERM shows that the signal
  // arrived, as a sleep that ran out would have exited normally.
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(SIGTERM, WTERMSIG(status));

  // A failed call answers libuv's negative code instead of throwing. The test can aim at its own
  // process because an invalid signal number is never delivered.
  EXPECT_EQ(UV_EINVAL, Number("process._kill(" + std::to_string(getpid()) + ", 100000)"));
  // A wrong number of arguments throws instead, with one too few here and one too many below.
  EXPECT_EQ("throws: Uncaught Error: Bad argument.", Run("process._kill(1)"));
  EXPECT_EQ("throws: Uncaught Error: Bad argument.", Run("process._kill(1, 0, 0)"));
}

TEST_F(ProcessTest, CwdAnswersFoldersDeeperThanAnySmallBuffer) {
  FolderGuard guard;
  std::string deep = guard.root();
  const std::string step(100, 'd');
  // Each round adds 101 characters to a root of 23, so the loop stops after 15 folders at 23 +
  // 1515 = 1538. Each name stays short enough for the file system; it is the whole path that is
  // long.
  while (deep.size() < 1500) {
    deep += "/" + step;
    ASSERT_EQ(0, mkdir(deep.c_str(), 0700));
  }
  EXPECT_EQ("undefined", Run("process.chdir('" + deep + "')"));
  EXPECT_EQ(deep, Run("process.cwd()"));
  EXPECT_EQ("undefined", Run("process.chdir('/')"));
  EXPECT_EQ("/", Run("process.cwd()"));
}

TEST_F(ProcessTest, ChdirRefusesBadArgumentsAndReportsTheSystemError) {
  FolderGuard guard;
  // The relative names below, 'sub' and 'missing', are resolved against this folder.
  ASSERT_EQ(0, chdir(guard.root().c_str()));
  ASSERT_EQ(0, mkdir((guard.root() + "/sub").c_str(), 0700));
  for (const char* call : {"process.chdir()", "process.chdir(1)", "process.chdir('a', 'b')"})
    EXPECT_EQ("throws: Uncaught Error: Bad argument.", Run(call)) << call;
  // The text up to U+0000 names a real folder; the call must not go there.
  EXPECT_EQ(UvMessage(UV_EINVAL, "uv_chdir"), Run("process.chdir('sub\\u0000/elsewhere')"));
  // None of the refused calls has moved the process.
  EXPECT_EQ(guard.root(), Run("process.cwd()"));
  EXPECT_EQ(UvMessage(UV_ENOENT, "uv_chdir"), Run("process.chdir('missing')"));
  EXPECT_EQ("undefined", Run("process.chdir('sub')"));
  EXPECT_EQ(guard.root() + "/sub", Run("process.cwd()"));
}

TEST_F(ProcessTest, UmaskTakesIntegersAndOctalTextAndWrapsLongText) {
  // The mask can be read only by setting another, so the original is kept here and put back by the
  // last line.
  mode_t original = umask(022);
  struct Case {
    const char* argument;
    mode_t expected;
  };
  // Text is read as octal and numbers are taken as they are: 63 is 077. Just the nine permission
  // bits survive, so '1777' and -1 both end as 0777, and '37777777777', which is 2^32 - 1, does
  // too.
  const Case cases[] = {
      {"'0022'", 022},       {"'777'", 0777},     {"'1777'", 0777},  {"63", 077},
      {"0", 0},              {"-1", 0777},        {"''", 0},
      // 8^11 = 2^33: the leading digit wraps away, leaving the low bits.
      {"'100000000027'", 027}, {"'37777777777'", 0777},
  };
  for (const Case& c : cases) {
    // Starting from 0 keeps one case's mask out of the next; the second umask(0) reads what the
    // call has set.
    umask(0);
    Run(std::string("process.umask(") + c.argument + ")");
    mode_t now = umask(0);
    EXPECT_EQ(c.expected, now) << c.argument;
  }
  umask(0027);
  // Without an argument, or with undefined, the mask is reported and left as it is, which is why
  // 027 comes back again in the next two calls.
  EXPECT_EQ(027, Number("process.umask()"));
  EXPECT_EQ(027, Number("process.umask(undefined)"));
  EXPECT_EQ(027, Number("process.umask('0022')")) << "answers the previous mask";
  EXPECT_EQ(022, Number("process.umask()"));
  // 8 is not an octal digit, and a "0x" prefix is not accepted.
  EXPECT_EQ("throws: Uncaught Error: invalid octal string", Run("process.umask('08')"));
  EXPECT_EQ("throws: Uncaught Error: invalid octal string", Run("process.umask('0x1')"));
  // null is refused although undefined counts as no argument.
  for (const char* bad : {"1.5", "null", "{}", "true"})
    EXPECT_EQ("throws: Uncaught Error: argument must be an integer or octal string.",
              Run(std::string("process.umask(") + bad + ")"))
        << bad;
  // 022 was set by the '0022' call, and the six failing calls since then have not touched it.
  EXPECT_EQ(022, umask(original)) << "failed calls leave the mask alone";
}

}  // namespace
