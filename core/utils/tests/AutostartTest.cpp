/*
 * Checks the desktop entries that start the program at login. MakeAppStartup and RemoveAppStartup
 * run against a temporary XDG_CONFIG_HOME, while ComposeAutostartEntry is tested both by launching
 * its result through gio and by comparing its Exec line as text. The cases call
 * desktop-file-validate and gio through the shell, so both tools must be installed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "DesktopEntry.h"
#include "ScopedEnv.h"
#include "helvar/Utils.h"

namespace {

using Helvar::Utils;

// A file that cannot be opened gives an empty string, so a missing entry shows up as a failed
// comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Points the configuration folder into a fresh temporary root, so the user's own autostart entries
// are not touched. Only the root is created here; the config and autostart folders below it are
// left for MakeAppStartup to make.
class AutostartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hlv-autostart-XXXXXX";
    root_ = mkdtemp(pattern);
    config_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (root_ + "/config").c_str());
    entry_ = root_ + "/config/autostart/zaq-utils.desktop";
  }
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

  static int Validate(const std::string& path) {
    return std::system(("desktop-file-validate '" + path + "'").c_str());
  }

  std::string root_;
  std::string entry_;
  // Puts the old variable back when the fixture is destroyed, which is after TearDown.
  std::unique_ptr<ScopedEnv> config_;
};

TEST_F(AutostartTest, EntryIsValidAndCarriesTheDelayOnlyWhenSet) {
  const Utils utils;
  const std::string program = std::string(utils.GetAppPath().utf8_str()) + "/zaq-utils";
  const struct {
    std::uint32_t delay;
    // The newline is part of the match: without it the row for delay 0 would also accept a line
    // that goes on with -delay. The second row rewrites the entry the first one made.
    std::string exec;
  } table[] = {{5000, "Exec=" + program + " -delay 5000\n"}, {0, "Exec=" + program + "\n"}};
  for (const auto& row : table) {
    ASSERT_TRUE(utils.MakeAppStartup(L"ZAQ Utils", row.delay));
    EXPECT_EQ(Validate(entry_), 0);
    const std::string text = ReadFile(entry_);
    EXPECT_NE(text.find("Name=ZAQ Utils\n"), std::string::npos) << text;
    EXPECT_NE(text.find(row.exec), std::string::npos) << text;
  }
  EXPECT_TRUE(utils.RemoveAppStartup(L"ZAQ Utils"));
  EXPECT_FALSE(Exists(entry_));
  EXPECT_TRUE(utils.RemoveAppStartup(L"ZAQ Utils"));  // nothing left to remove
}

TEST_F(AutostartTest, FailedRewriteKeepsTheOldEntryAndReportsIt) {
  const Utils utils;
  ASSERT_TRUE(utils.MakeAppStartup(L"ZAQ Utils", 5000));
  const std::string before = ReadFile(entry_);
  // The child may write only 16 bytes to a file, less than an entry needs. The lambda gives 0 when
  // MakeAppStartup reports failure, and -1 would mean that the child did not exit normally.
  const int result = RunWithFileSizeLimit(16, [&utils] { return utils.MakeAppStartup(L"ZAQ Utils", 0) ? 1 : 0; });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(entry_), before);
  // Counts hidden names too, so a temporary file left by the failed rewrite would be noticed.
  EXPECT_EQ(std::system(("test $(ls -A '" + root_ + "/config/autostart' | wc -l) -eq 1").c_str()), 0);
}

// The Exec line of a program folder with blanks, quotes and the characters
// the format reserves: GIO's Desktop Entry parser must hand the stub host
// exactly its arguments, in the folder the entry names.
TEST_F(AutostartTest, LaunchedEntryGivesTheHostItsArgumentsAndFolder) {
  // No '%' here: GLib checks that the program exists before it turns "%%"
  // back into "%"; the quoting of '%' is checked by the next test.
  const std::string folder = root_ + "/prog dir 'q\" $x `b` \\s";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string record = root_ + "/record.txt";
  const std::string host = folder + "/zaq-utils";
  {
    std::ofstream stub(host);
    // The stub writes its folder and arguments to a temporary name and then renames it, so the
    // polling loop below cannot read a half-written record.
    stub << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > '" << record << ".tmp'\nmv '" << record
         << ".tmp' '" << record << "'\n";
  }
  chmod(host.c_str(), 0755);
  const struct {
    std::uint32_t delay;
    std::string arguments;
  } table[] = {{5000, "[-delay]\n[5000]\n"}, {0, ""}};
  const std::string entry = root_ + "/launch-test.desktop";
  for (const auto& row : table) {
    // Without this the loop would find the previous row's record and stop at once.
    std::remove(record.c_str());
    std::ofstream(entry) << Helvar::ComposeAutostartEntry("ZAQ Utils", host, folder, row.delay);
    EXPECT_EQ(Validate(entry), 0);
    ASSERT_EQ(std::system(("gio launch '" + entry + "'").c_str()), 0);
    // The host may still be running when gio returns. This polls up to 500 times at 20 ms, about
    // 10 seconds, and ends as soon as the record exists.
    for (int i = 0; i < 500 && !Exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadFile(record), folder + "\n" + row.arguments) << "delay " << row.delay;
  }
}

// Blanks only need the surrounding quotes, and a percent sign is doubled without them. The last
// row passes two levels of escaping: quoting puts a backslash before each backslash, dollar,
// backtick and double quote, then the entry's string format doubles every backslash. One backslash
// in the path thus becomes four in the file, and a dollar gets two in front.
TEST(DesktopEntryTest, ExecQuotesReservedCharactersAndDoublesPercent) {
  const struct {
    const char* program;
    const char* exec;
  } table[] = {
      {"/opt/zaq/zaq-utils", "Exec=/opt/zaq/zaq-utils -delay 7\n"},
      {"/opt/a b/zaq-utils", "Exec=\"/opt/a b/zaq-utils\" -delay 7\n"},
      {"/opt/100%/zaq-utils", "Exec=/opt/100%%/zaq-utils -delay 7\n"},
      {"/opt/a\\b$c`d\"e/zaq-utils", "Exec=\"/opt/a\\\\\\\\b\\\\$c\\\\`d\\\\\"e/zaq-utils\" -delay 7\n"},
  };
  char pattern[] = "/tmp/hlv-entry-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  const std::string path = folder + "/entry.desktop";
  for (const auto& row : table) {
    const std::string text = Helvar::ComposeAutostartEntry("ZAQ Utils", row.program, "/opt", 7);
    EXPECT_NE(text.find(row.exec), std::string::npos) << text;
    std::ofstream(path) << text;
    EXPECT_EQ(std::system(("desktop-file-validate '" + path + "'").c_str()), 0) << text;
  }
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
