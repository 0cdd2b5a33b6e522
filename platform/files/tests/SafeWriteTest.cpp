#include "platform/files/SafeWrite.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TempFolder.h"

namespace {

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
