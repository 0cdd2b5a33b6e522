#include "platform/files/SafeWrite.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

using hlv::platform::KeepBrokenBeside;
using hlv::platform::SetAside;
using hlv::platform::WriteFileSafely;

int CountEntries(const std::string& folder) {
  int count = 0;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) count += entry->d_name[0] != '.' || entry->d_name[1] > '.';
    closedir(dir);
  }
  return count;
}

TEST(SafeWriteTest, ReplacesContentAndKeepsTheMode) {
  TempFolder temp;
  const std::string path = temp.path() + "/file.xml";
  ASSERT_TRUE(WriteFileSafely(path, "first", 5));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  chmod(path.c_str(), 0600);
  ASSERT_TRUE(WriteFileSafely(path, "second text", 11));
  EXPECT_EQ(TempFolder::Read(path), "second text");
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(CountEntries(temp.path()), 1);  // no temporary file left behind
}

// Three breakages within a second keep three copies, each byte for byte
// with the user's mode; a copy leaves the file, a move takes it.
TEST(SafeWriteTest, BrokenFilesAreKeptBesideUnderNamesNotYetTaken) {
  const std::regex backup(R"(.*/f\.xml\.broken-\d{8}-\d{6}(-\d)?)");
  for (const SetAside how : {SetAside::kCopy, SetAside::kMove}) {
    TempFolder temp;
    const std::string path = temp.path() + "/f.xml";
    std::vector<std::string> kept;
    for (int n = 0; n < 3; ++n) {
      const std::string bytes = "<cut" + std::string(n * 70000, '\0') + std::to_string(n);
      TempFolder::Write(path, bytes);
      chmod(path.c_str(), 0640);
      kept.push_back(KeepBrokenBeside(path, how));
      ASSERT_TRUE(std::regex_match(kept.back(), backup)) << kept.back();
      EXPECT_EQ(TempFolder::Read(kept.back()), bytes);
      struct stat info {};
      ASSERT_EQ(stat(kept.back().c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0640u);
      EXPECT_EQ(TempFolder::Exists(path), how == SetAside::kCopy);
    }
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_NE(kept[1], kept[2]);
    EXPECT_NE(kept[0], kept[2]);
    EXPECT_EQ(CountEntries(temp.path()), how == SetAside::kCopy ? 4 : 3);
    EXPECT_EQ(KeepBrokenBeside(temp.path() + "/missing.xml", how), "");
    EXPECT_EQ(KeepBrokenBeside(temp.path(), SetAside::kCopy), "") << "a folder is not copied";
  }
}

TEST(SafeWriteTest, MissingFolderFailsWithoutCreatingIt) {
  TempFolder temp;
  EXPECT_FALSE(WriteFileSafely(temp.path() + "/missing/file.xml", "x", 1));
  EXPECT_FALSE(hlv::platform::IsFolder(temp.path() + "/missing"));
}

TEST(SafeWriteTest, EnsureFolderCreatesOneLevel) {
  TempFolder temp;
  EXPECT_TRUE(hlv::platform::EnsureFolder(temp.path() + "/one"));
  EXPECT_TRUE(hlv::platform::EnsureFolder(temp.path() + "/one"));
  EXPECT_FALSE(hlv::platform::EnsureFolder(temp.path() + "/two/three"));
  TempFolder::Write(temp.path() + "/file", "x");
  EXPECT_FALSE(hlv::platform::EnsureFolder(temp.path() + "/file"));
}

}  // namespace
