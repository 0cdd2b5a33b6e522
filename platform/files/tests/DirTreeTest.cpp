#include "platform/files/DirTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "TempFolder.h"

namespace {

using hlv::platform::MoveTree;
using hlv::platform::RemoveTree;

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// A tree with nested folders, an empty folder, a file with an odd name and
// mode, a relative link inside the tree and links to an outside folder and file.
void MakeTree(const std::string& root, const std::string& outside) {
  mkdir(root.c_str(), 0755);
  mkdir((root + "/sub").c_str(), 0755);
  mkdir((root + "/sub/deeper").c_str(), 0700);
  mkdir((root + "/empty").c_str(), 0755);
  TempFolder::Write(root + "/a.txt", "alpha");
  TempFolder::Write(root + "/sub/deeper/b c 'd'.bin", std::string("\0\1\2 binary", 10));
  chmod((root + "/sub/deeper/b c 'd'.bin").c_str(), 0600);
  symlink("../a.txt", (root + "/sub/inner-link").c_str());
  symlink(outside.c_str(), (root + "/sub/outside-folder").c_str());
  symlink((outside + "/keep.txt").c_str(), (root + "/outside-file").c_str());
}

TEST(DirTreeTest, RemoveLeavesWhatLinksPointAt) {
  TempFolder temp;
  const std::string outside = temp.path() + "/outside";
  mkdir(outside.c_str(), 0755);
  TempFolder::Write(outside + "/keep.txt", "keep");
  MakeTree(temp.path() + "/tree", outside);
  EXPECT_TRUE(RemoveTree(temp.path() + "/tree"));
  EXPECT_FALSE(Exists(temp.path() + "/tree"));
  EXPECT_EQ(TempFolder::Read(outside + "/keep.txt"), "keep");
}

TEST(DirTreeTest, RemoveOfMissingPathFails) {
  TempFolder temp;
  EXPECT_FALSE(RemoveTree(temp.path() + "/missing"));
  EXPECT_FALSE(RemoveTree(""));
}

TEST(DirTreeTest, MoveGivesEqualContentOnOneAndAcrossFileSystems) {
  // /dev/shm is a tmpfs, so the second row takes the copy-and-delete road.
  const struct {
    const char* from_base;
    const char* to_base;
  } table[] = {{"/tmp", "/tmp"}, {"/dev/shm", "/tmp"}};
  for (const auto& row : table) {
    TempFolder source_base(row.from_base), target_base(row.to_base);
    ASSERT_FALSE(source_base.path().empty()) << row.from_base;
    const std::string outside = target_base.path() + "/outside";
    mkdir(outside.c_str(), 0755);
    TempFolder::Write(outside + "/keep.txt", "keep");
    const std::string from = source_base.path() + "/tree";
    MakeTree(from, outside);
    const std::string reference = target_base.path() + "/reference";
    ASSERT_EQ(std::system(("cp -a '" + from + "' '" + reference + "'").c_str()), 0);
    const std::string to = target_base.path() + "/new/parent/moved";
    ASSERT_TRUE(MoveTree(from, to)) << row.from_base;
    EXPECT_FALSE(Exists(from));
    EXPECT_EQ(std::system(("diff -r --no-dereference '" + reference + "' '" + to + "'").c_str()), 0);
    struct stat info {};
    ASSERT_EQ(stat((to + "/sub/deeper/b c 'd'.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    char target[256] = {};
    ASSERT_GT(readlink((to + "/sub/outside-folder").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), outside);
    EXPECT_EQ(TempFolder::Read(outside + "/keep.txt"), "keep");
  }
}

TEST(DirTreeTest, MoveRefusesAnExistingDestinationAndItsOwnInside) {
  TempFolder temp;
  const std::string from = temp.path() + "/from", to = temp.path() + "/to";
  mkdir(from.c_str(), 0755);
  TempFolder::Write(from + "/x", "x");
  mkdir(to.c_str(), 0755);
  EXPECT_FALSE(MoveTree(from, to));
  EXPECT_FALSE(MoveTree(from, from + "/inside"));
  EXPECT_FALSE(MoveTree(temp.path() + "/missing", temp.path() + "/elsewhere"));
  EXPECT_EQ(TempFolder::Read(from + "/x"), "x");
}

}  // namespace
