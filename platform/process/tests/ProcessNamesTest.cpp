// The names of real child processes: a copied program under a name of its
// own, and a program that names itself like a Windows program in argv[0].
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/ProcessNames.h"

extern char** environ;

namespace hlv::platform {
namespace {

namespace fs = std::filesystem;

// A child that sleeps until the test ends it.
class Sleeper {
 public:
  Sleeper(const std::string& program, const std::string& argv0) {
    char* args[] = {const_cast<char*>(argv0.c_str()), const_cast<char*>("60"), nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, args, environ) != 0) pid_ = 0;
  }
  ~Sleeper() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  int pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
};

// Until the child has run its own program, /proc names the spawning one.
std::vector<std::string> NamesOnceStarted(int pid, const std::vector<std::string>& expected) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000 && names != expected; ++i) {
    names = ProcessFileNames(pid);
    usleep(1000);
  }
  return names;
}

TEST(ProcessNamesTest, ACopiedProgramGoesByItsFileNameAndItsFirstArgument) {
  const fs::path folder = fs::temp_directory_path() / ("hlv-names-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path copy = folder / "Game.EXE";
  fs::copy_file("/bin/sleep", copy, fs::copy_options::overwrite_existing);
  {
    Sleeper sleeper(copy.string(), "C:\\Games\\Wine Game.exe");
    ASSERT_GT(sleeper.pid(), 0);
    EXPECT_EQ(NamesOnceStarted(sleeper.pid(), {"Game.EXE", "Wine Game.exe"}),
              (std::vector<std::string>{"Game.EXE", "Wine Game.exe"}));
    const std::vector<int> ids = ProcessIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), sleeper.pid()), ids.end());
  }
  fs::remove_all(folder);
}

TEST(ProcessNamesTest, AnUnknownProcessHasNoNames) {
  EXPECT_TRUE(ProcessFileNames(0).empty());
  EXPECT_TRUE(ProcessFileNames(-1).empty());
  EXPECT_TRUE(ProcessFileNames(0x3FFFFFFF).empty());
}

}  // namespace
}  // namespace hlv::platform
