// Folder trees through the utilities' own interface: wide paths with
// characters beyond ASCII must reach the file system as the same UTF-8
// names, links inside a removed tree are never followed, and a move across
// file systems leaves an equal copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "helvar/Utils.h"
#include "platform/files/tests/SampleTree.h"

namespace {

using Helvar::Utils;

wxString Wide(const std::string& utf8) { return wxString::FromUTF8(utf8); }

const std::string kTreeName = "B\xC3\xA4ume \xE2\x82\xAC 'x'";  // "Bäume € 'x'"

TEST(FoldersTest, RemoveDirLeavesWhatLinksPointAt) {
  TempFolder temp;
  const std::string outside = MakeOutsideFolder(temp.path());
  const std::string tree = temp.path() + "/" + kTreeName;
  MakeSampleTree(tree, outside);
  EXPECT_TRUE(Utils::RemoveDir(Wide(tree)));
  EXPECT_FALSE(TempFolder::Exists(tree));
  EXPECT_EQ(TempFolder::Read(outside + "/keep.txt"), "keep");
  EXPECT_FALSE(Utils::RemoveDir(Wide(tree)));  // missing now
}

TEST(FoldersTest, MoveDirFromTmpfsToDiskGivesEqualContent) {
  TempFolder memory("/dev/shm"), disk("/tmp");
  ASSERT_FALSE(memory.path().empty());
  const std::string outside = MakeOutsideFolder(disk.path());
  const std::string from = memory.path() + "/" + kTreeName;
  MakeSampleTree(from, outside);
  const std::string reference = disk.path() + "/reference";
  ASSERT_EQ(std::system(("cp -a \"" + from + "\" '" + reference + "'").c_str()), 0);
  const std::string to = disk.path() + "/Ziel \xC3\xBC/" + kTreeName;

  ASSERT_TRUE(Utils::MoveDir(Wide(from), Wide(to)));
  EXPECT_FALSE(TempFolder::Exists(from));
  EXPECT_EQ(std::system(("diff -r --no-dereference '" + reference + "' \"" + to + "\"").c_str()), 0);
  EXPECT_EQ(TempFolder::Read(outside + "/keep.txt"), "keep");

  // The destination exists now: a second move is refused and changes nothing.
  MakeSampleTree(from, outside);
  EXPECT_FALSE(Utils::MoveDir(Wide(from), Wide(to)));
  EXPECT_TRUE(TempFolder::Exists(from + "/a.txt"));
}

}  // namespace
