// Moving and copying through the file services, in temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "dialogs/prompts/tests/ScriptedPrompts.h"
#include "helvar/api/HostServices.h"
#include "platform/files/tests/TempFolder.h"
#include "platform/fileops/FileOperations.h"

namespace Helvar {
namespace {

// Test paths are UTF-8, so the conversion does not depend on the locale.
wxString W(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

wxArrayString Paths(std::initializer_list<std::string> paths) {
  wxArrayString list;
  for (const std::string& path : paths) list.push_back(W(path));
  return list;
}

// Each test gets a new fixture and so two new folders. While it lives, prompts_ stands in for the
// real dialogs, and its counters show what the services asked.
class FileOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(from_.path().empty());
    ASSERT_FALSE(to_.path().empty());
  }
  // Runs also after an ASSERT has left the test early, so a failure hook never reaches the next
  // test.
  void TearDown() override { hlv::platform::SetCopyFailureHookForTest(nullptr); }
  std::string From(const std::string& name) const { return from_.path() + "/" + name; }
  std::string To(const std::string& name) const { return to_.path() + "/" + name; }

  ScriptedPrompts prompts_;
  TempFolder from_;
  TempFolder to_;
};

TEST_F(FileOpsTest, ArgumentsAndTheOwnFolder) {
  TempFolder::Write(From("a.txt"), "a");
  EXPECT_EQ(PrivateMoveFiles(nullptr, wxArrayString(), W(to_.path())), E_INVALIDARG);
  EXPECT_EQ(PrivateCopyFiles(nullptr, Paths({From("a.txt")}), wxString()), E_INVALIDARG);
  // The folder is named but does not exist, so this is E_FAIL, not the E_INVALIDARG of an empty
  // argument.
  EXPECT_EQ(PrivateCopyFiles(nullptr, Paths({From("a.txt")}), W(To("missing"))), E_FAIL);
  EXPECT_EQ(PrivateDeleteFiles(nullptr, wxArrayString()), E_INVALIDARG);
  // Into the folder that holds it: nothing to do, also with a trailing "/".
  EXPECT_EQ(PrivateMoveFiles(nullptr, Paths({From("a.txt")}), W(from_.path() + "/")), S_OK);
  EXPECT_EQ(PrivateCopyFiles(nullptr, Paths({From("a.txt")}), W(from_.path())), S_OK);
  // Every call so far ends before StartProgress is reached.
  EXPECT_EQ(prompts_.progressWindows, 0);
  EXPECT_EQ(TempFolder::Read(From("a.txt")), "a");
  // A folder that differs only in case is another folder.
  ASSERT_EQ(mkdir(From("Sub").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(From("sub").c_str(), 0755), 0);
  TempFolder::Write(From("Sub/x"), "x");
  // The parent ".../Sub" and the destination ".../sub" are compared exactly, so the file is not
  // dropped as already in place.
  EXPECT_EQ(PrivateCopyFiles(nullptr, Paths({From("Sub/x")}), W(From("sub"))), S_OK);
  EXPECT_EQ(TempFolder::Read(From("sub/x")), "x");
}

TEST_F(FileOpsTest, AFolderIsNeverCopiedOrMovedIntoItself) {
  ASSERT_EQ(mkdir(From("src").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(From("src/sub").c_str(), 0755), 0);
  TempFolder::Write(From("src/sub/f.txt"), "f");
  // By its text the link lies outside src; only following it shows that it leads back inside.
  ASSERT_EQ(symlink(From("src/sub").c_str(), To("link").c_str()), 0);
  // Lists every path below the source folder, so a stray nested folder shows up as a difference.
  const auto tree = [this] {
    std::string out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from_.path())) out += entry.path().string() + "\n";
    return out;
  };
  const std::string before = tree();
  const struct {
    const char* what;
    std::string folder;
  } rows[] = {{"its sub-folder", From("src/sub")}, {"itself", From("src")}, {"a link to its sub-folder", To("link")}};
  for (const auto& row : rows) {
    // The parent of src is none of these destinations, so the source is not skipped as already in
    // place and the refusal must come from the LiesWithin check.
    EXPECT_EQ(PrivateCopyFiles(nullptr, Paths({From("src")}), W(row.folder)), E_FAIL) << row.what;
    EXPECT_EQ(PrivateMoveFiles(nullptr, Paths({From("src")}), W(row.folder)), E_FAIL) << row.what;
    EXPECT_EQ(tree(), before) << row.what;
  }
  // A refusal comes before the progress window opens.
  EXPECT_EQ(prompts_.progressWindows, 0);
}

TEST_F(FileOpsTest, MovesAndCopiesFilesAndFolders) {
  TempFolder::Write(From("a.txt"), "a");
  ASSERT_EQ(mkdir(From("tree").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(From("tree/deep").c_str(), 0755), 0);
  TempFolder::Write(From("tree/deep/b.txt"), "b");
  EXPECT_EQ(PrivateCopyFiles(nullptr, Paths({From("a.txt"), From("tree")}), W(to_.path())), S_OK);
  EXPECT_EQ(TempFolder::Read(To("a.txt")), "a");
  EXPECT_EQ(TempFolder::Read(To("tree/deep/b.txt")), "b");
  EXPECT_TRUE(TempFolder::Exists(From("tree/deep/b.txt")));
  // Clears the copies so that the move meets no conflict; with no answer queued, the scripted
  // prompt would cancel it.
  ASSERT_EQ(system(("rm -rf '" + To("tree") + "' '" + To("a.txt") + "'").c_str()), 0);
  EXPECT_EQ(PrivateMoveFiles(nullptr, Paths({From("a.txt"), From("tree")}), W(to_.path())), S_OK);
  EXPECT_EQ(TempFolder::Read(To("tree/deep/b.txt")), "b");
  EXPECT_FALSE(TempFolder::Exists(From("tree")));
  EXPECT_FALSE(TempFolder::Exists(From("a.txt")));
  // One window per call, not per path: two calls with two paths each give 2.
  EXPECT_EQ(prompts_.progressWindows, 2);
}

// One way to answer a conflict, with the result and the state of both files expected afterwards.
struct ConflictRow {
  const char* what;
  bool move;
  CONFLICT::ANSWER answer;
  HLVRESULT result;
  const char* target;  // the target's content afterwards
  bool sourceKept;
};

TEST_F(FileOpsTest, ConflictTable) {
  const ConflictRow rows[] = {
      {"copy, replace", false, CONFLICT::REPLACE, S_OK, "new", true},
      {"copy, skip", false, CONFLICT::SKIP, S_OK, "old", true},
      {"copy, cancel", false, CONFLICT::CANCEL, E_ABORT, "old", true},
      {"move, replace", true, CONFLICT::REPLACE, S_OK, "new", false},
      {"move, skip", true, CONFLICT::SKIP, S_OK, "old", true},
      {"move, cancel", true, CONFLICT::CANCEL, E_ABORT, "old", true},
  };
  for (const ConflictRow& row : rows) {
    SCOPED_TRACE(row.what);
    // Both files are written anew for each row, since a replace or a move in the row before has
    // changed them.
    TempFolder::Write(From("f.txt"), "new");
    TempFolder::Write(To("f.txt"), "old");
    // Has no conflict and comes after f.txt, so its arrival shows whether the transfer went on.
    TempFolder::Write(From("g.txt"), "g");
    prompts_.conflicts.clear();
    // Just one answer is queued, for the one conflict the row may raise.
    prompts_.conflictAnswers = {row.answer};
    const wxArrayString paths = Paths({From("f.txt"), From("g.txt")});
    const HLVRESULT result =
        row.move ? PrivateMoveFiles(nullptr, paths, W(to_.path())) : PrivateCopyFiles(nullptr, paths, W(to_.path()));
    EXPECT_EQ(result, row.result);
    // Rows that expect S_OK compare -1 and pass; for the others the real result must be below 0.
    EXPECT_LT(row.result == S_OK ? -1 : result, 0) << "failures and cancels are negative";
    ASSERT_EQ(prompts_.conflicts.size(), 1u);
    EXPECT_EQ(prompts_.conflicts[0], To("f.txt"));
    EXPECT_EQ(TempFolder::Read(To("f.txt")), row.target);
    // A skipped move still returns S_OK, yet the source must stay because nothing was transferred.
    EXPECT_EQ(TempFolder::Exists(From("f.txt")), row.sourceKept);
    // A cancel stops the rest; replace and skip go on.
    EXPECT_EQ(TempFolder::Exists(To("g.txt")), row.answer != CONFLICT::CANCEL);
    // A g.txt left at the target would raise a second conflict in the next row.
    system(("rm -f '" + To("g.txt") + "' '" + From("g.txt") + "'").c_str());
  }
}

TEST_F(FileOpsTest, CancelMidCopyKeepsSourcesAndLeavesNoPartialFile) {
  const std::string big(8 << 20, 'x');
  TempFolder::Write(From("one.bin"), big);
  TempFolder::Write(From("two.bin"), big);
  // Updates: before the first file, during it, ... The user cancels during
  // the first file's copy.
  prompts_.cancelAtUpdate = 1;
  // Update 0 is Transfer's own call before the first file. Update 1 returns false, and the
  // cancelled flag then keeps two.bin from starting.
  const HLVRESULT result = PrivateCopyFiles(nullptr, Paths({From("one.bin"), From("two.bin")}), W(to_.path()));
  EXPECT_LT(result, 0);
  EXPECT_EQ(TempFolder::Read(From("one.bin")).size(), big.size());
  EXPECT_EQ(TempFolder::Read(From("two.bin")).size(), big.size());
  EXPECT_FALSE(TempFolder::Exists(To("one.bin"))) << "no partial copy";
  EXPECT_FALSE(TempFolder::Exists(To("two.bin")));

  // Counting starts again from 0, so the move is cancelled at update 1 as well.
  prompts_.updates = 0;
  EXPECT_LT(PrivateMoveFiles(nullptr, Paths({From("one.bin"), From("two.bin")}), W(to_.path())), 0);
  // A move may finish before the cancel is noticed, so one.bin may be in either place, but it must
  // not be lost. two.bin comes after the cancel and must not have moved.
  EXPECT_TRUE(TempFolder::Exists(From("one.bin")) || TempFolder::Exists(To("one.bin")));
  EXPECT_TRUE(TempFolder::Exists(From("two.bin")));
}

// A folder moved to another file system is copied as a tree; the source is
// removed only when every copy succeeded.
TEST_F(FileOpsTest, FolderMoveAcrossFileSystems) {
  TempFolder memory("/dev/shm");
  ASSERT_FALSE(memory.path().empty());
  struct stat disk {}, shm {};
  ASSERT_EQ(stat(to_.path().c_str(), &disk), 0);
  ASSERT_EQ(stat(memory.path().c_str(), &shm), 0);
  // Equal device numbers mean one file system, where the move does not copy and the failure hook
  // has no effect.
  if (disk.st_dev == shm.st_dev)
    std::cout << "NOTE: /dev/shm and " << to_.path() << " are one file system here; the move is a rename.\n";
  const std::string tree = memory.path() + "/tree";
  ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((tree + "/sub").c_str(), 0755), 0);
  // Each file holds its own relative name, so the checks below need no table of contents.
  for (const char* name : {"/a.txt", "/sub/b.txt", "/sub/c.txt"}) TempFolder::Write(tree + name, name);

  // Makes the copy of b.txt fail. The ending "/b.txt" has six characters, and the size test keeps
  // size() - 6 from wrapping on shorter paths.
  hlv::platform::SetCopyFailureHookForTest(
      [](const std::string& source) { return source.size() >= 6 && source.substr(source.size() - 6) == "/b.txt"; });
  const HLVRESULT failed = PrivateMoveFiles(nullptr, Paths({tree}), W(to_.path()));
  if (disk.st_dev != shm.st_dev) {
    EXPECT_LT(failed, 0);
    // All three must remain, also those whose copies had succeeded before the failure.
    for (const char* name : {"/a.txt", "/sub/b.txt", "/sub/c.txt"})
      EXPECT_EQ(TempFolder::Read(tree + name), name) << "source intact: " << name;
    // Removes whatever the failed move left at the target, so the second attempt meets no
    // conflict.
    system(("rm -rf '" + To("tree") + "'").c_str());
  }
  hlv::platform::SetCopyFailureHookForTest(nullptr);
  // On one file system the first move has already taken the tree away, and there is nothing left
  // to repeat.
  if (TempFolder::Exists(tree)) {
    EXPECT_EQ(PrivateMoveFiles(nullptr, Paths({tree}), W(to_.path())), S_OK);
  }
  EXPECT_FALSE(TempFolder::Exists(tree));
  for (const char* name : {"/a.txt", "/sub/b.txt", "/sub/c.txt"})
    EXPECT_EQ(TempFolder::Read(To("tree") + name), name) << name;
}

}  // namespace
}  // namespace Helvar
