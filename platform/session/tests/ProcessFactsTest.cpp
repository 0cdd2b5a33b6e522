/*
 * Checks the process facts against the real system: the folder through file identity, the
 * autostart rule through a table of environments, and the tick through two successive reads. The
 * first test depends on the program being named platform_session_tests.
 */
#include "platform/session/ProcessFacts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ProcessFactsTest, ExecutableFolderHoldsThisTestProgram) {
  const std::string folder = hlv::platform::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  struct stat self {}, found {};
  ASSERT_EQ(stat("/proc/self/exe", &self), 0);
  // Inode and device together identify a file, so the comparison holds whatever path spelling
  // leads to it.
  ASSERT_EQ(stat((folder + "/platform_session_tests").c_str(), &found), 0);
  EXPECT_EQ(self.st_ino, found.st_ino);
  EXPECT_EQ(self.st_dev, found.st_dev);
}

TEST(ProcessFactsTest, AutostartFolderFollowsXdgConfigHome) {
  const struct {
    const char* config;  // null: unset
    const char* home;
    const char* expected;
  } table[] = {
      {"/cfg", "/home/u", "/cfg/autostart"},
      {nullptr, "/home/u", "/home/u/.config/autostart"},
      {"", "/home/u", "/home/u/.config/autostart"},
      {"relative/cfg", "/home/u", "/home/u/.config/autostart"},
  };
  // Copies are taken because setenv and unsetenv can invalidate the pointers getenv returned.
  const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* saved_config = std::getenv("XDG_CONFIG_HOME");
  const std::string saved_config_text = saved_config ? saved_config : "";
  for (const auto& row : table) {
    if (row.config)
      setenv("XDG_CONFIG_HOME", row.config, 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", row.home, 1);
    EXPECT_EQ(hlv::platform::AutostartFolder(), row.expected) << (row.config ? row.config : "(unset)");
  }
  setenv("HOME", saved_home.c_str(), 1);
  // The original pointer is only tested for null here, to tell a variable that was unset from one
  // that was empty.
  if (saved_config)
    setenv("XDG_CONFIG_HOME", saved_config_text.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

TEST(ProcessFactsTest, TickIsMonotonicMilliseconds) {
  const std::uint32_t first = hlv::platform::MonotonicTickMs();
  const std::uint32_t second = hlv::platform::MonotonicTickMs();
  // Unsigned subtraction survives the wrap: from 0xFFFFFFFF to 1 the difference is 2.
  EXPECT_LT(static_cast<std::uint32_t>(second - first), 1000u);
}

}  // namespace
