/*
 * Runs RemoveTree and MoveTree on real folders and checks both the result and what must stay
 * untouched. The sample tree holds a link to a folder outside it, whose keep.txt shows whether a
 * link was ever followed.
 */
#include "platform/files/DirTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "SampleTree.h"

namespace {

using hlv::platform::MoveTree;
using hlv::platform::RemoveTree;

// The outside folder lies beside the tree, not in it, so its file can only vanish if the removal
// goes through a link.
TEST(DirTreeTest, RemoveLeavesWhatLinksPointAt) {
  TempFolder temp;
  const std::string outside = MakeOutsideFolder(temp.path());
  MakeSampleTree(temp.path() + "/tree", outside);
  EXPECT_TRUE(RemoveTree(temp.path() + "/tree"));
  EXPECT_FALSE(TempFolder::Exists(temp.path() + "/tree"));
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
    const std::string outside = MakeOutsideFolder(target_base.path());
    const std::string from = source_base.path() + "/tree";
    MakeSampleTree(from, outside);
    const std::string reference = target_base.path() + "/reference";
    // The move consumes the source, so a copy is made beforehand to compare with; cp -a keeps
    // links as links and preserves modes.
    ASSERT_EQ(std::system(("cp -a '" + from + "' '" + reference + "'").c_str()), 0);
    const std::string to = target_base.path() + "/new/parent/moved";
    ASSERT_TRUE(MoveTree(from, to)) << row.from_base;
    EXPECT_FALSE(TempFolder::Exists(from));
    // Without --no-dereference diff would compare what the links point at instead of the links
    // themselves.
    EXPECT_EQ(std::system(("diff -r --no-dereference '" + reference + "' '" + to + "'").c_str()), 0);
    struct stat info {};
    ASSERT_EQ(stat((to + "/sub/deeper/b c 'd'.bin").c_str(), &info), 0);
    // diff does not compare modes, so the 0600 of one file is checked separately.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    char target[256] = {};
    // readlink adds no terminator; the zeroed array and the byte held back provide it.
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
  // `to` is an empty folder, which a bare rename would have replaced, so this depends on the
  // explicit check.
  EXPECT_FALSE(MoveTree(from, to));
  EXPECT_FALSE(MoveTree(from, from + "/inside"));
  EXPECT_FALSE(MoveTree(temp.path() + "/missing", temp.path() + "/elsewhere"));
  EXPECT_EQ(TempFolder::Read(from + "/x"), "x");
}

}  // namespace
