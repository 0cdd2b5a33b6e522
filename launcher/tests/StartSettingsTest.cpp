// Settings files that are named pipes (a mistake, or another program's
// trick) are refused with a line naming each, without being opened: the
// program starts on its defaults and ends on SIGTERM, and the pipes stay.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "launcher/tests/LauncherFolder.h"

namespace {

class StartSettings : public RunningLauncher {};

TEST_F(StartSettings, PipesAsSettingsFilesAreRefusedAndTheProgramStartsOnDefaults) {
  const char* const files[] = {"core.xml", "sound.xml", "plugin.xml"};
  for (const char* file : files) {
    const std::string path = folder_ + "/Configs/" + file;
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
  }
  Spawn();
  ASSERT_TRUE(WaitUntil([&] { return Ended() || std::filesystem::exists(Socket()); }, 60000)) << Output();
  ASSERT_FALSE(Ended()) << "ended during its start: " << Output();
  const std::string output = Output();
  for (const char* file : files)
    EXPECT_NE(output.find("[E] <Helvar> : Settings file \"" + folder_ + "/Configs/" + file +
                          "\" is not a regular file (a pipe, a device or a folder): it is not read, and its "
                          "defaults are used.\n"),
              std::string::npos)
        << file << ":\n" << output;
  kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << Output();
  for (const char* file : files) {
    struct stat info {};
    ASSERT_EQ(stat((folder_ + "/Configs/" + file).c_str(), &info), 0) << file;
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << file;
  }
}

}  // namespace
