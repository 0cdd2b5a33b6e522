#include "platform/files/SafeWrite.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "PrivateMount.h"
#include "TempFolder.h"

namespace {

using hlv::platform::KeepBrokenBeside;
using hlv::platform::SetAside;
using hlv::platform::WriteFailure;
using hlv::platform::WriteFileSafely;
using hlv::testing::PrivateMount;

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

// What a symbolic link at `path` says; empty when it is no link.
std::string LinkText(const std::string& path) {
  char text[4096];
  const ssize_t length = readlink(path.c_str(), text, sizeof text);
  return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

// Configs/core.xml links to dotfiles/core.xml in every way a user makes
// such a link; the write goes through it to the file it leads to, which
// keeps its mode, and the link stays as it was.
TEST(SafeWriteTest, WritesThroughLinksSoTheyStayLinks) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // made in order: where, what it says
    bool targetExists;
  } rows[] = {
      {"absolute link", {{"Configs/core.xml", "@/dotfiles/core.xml"}}, true},
      {"relative link", {{"Configs/core.xml", "../dotfiles/core.xml"}}, true},
      {"chain of links", {{"Configs/middle.xml", "../dotfiles/core.xml"}, {"Configs/core.xml", "middle.xml"}}, true},
      {"link to a file not yet made", {{"Configs/core.xml", "../dotfiles/core.xml"}}, false},
  };
  for (const auto& row : rows) {
    TempFolder temp;
    const std::string configs = temp.path() + "/Configs";
    const std::string target = temp.path() + "/dotfiles/core.xml";
    mkdir(configs.c_str(), 0755);
    mkdir((temp.path() + "/dotfiles").c_str(), 0755);
    if (row.targetExists) {
      TempFolder::Write(target, "old");
      chmod(target.c_str(), 0600);
    }
    for (const auto& [where, what] : row.links)
      ASSERT_EQ(symlink((what[0] == '@' ? temp.path() + what.substr(1) : what).c_str(), (temp.path() + "/" + where).c_str()), 0);
    const std::string link = configs + "/core.xml";
    const std::string said = LinkText(link);
    ASSERT_TRUE(WriteFileSafely(link, "new settings", 12)) << row.name;
    EXPECT_EQ(LinkText(link), said) << row.name << ": the link is still the same link";
    EXPECT_EQ(TempFolder::Read(target), "new settings") << row.name;
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0) << row.name;
    EXPECT_EQ(info.st_mode & 0777, row.targetExists ? 0600u : 0644u) << row.name;
    EXPECT_EQ(CountEntries(configs), static_cast<int>(row.links.size())) << row.name << ": only the links";
    EXPECT_EQ(CountEntries(temp.path() + "/dotfiles"), 1) << row.name << ": no temporary file left";

    // A copy of a file that did not parse goes beside the file, not the link.
    const std::string kept = KeepBrokenBeside(link, SetAside::kCopy);
    EXPECT_EQ(kept.rfind(target + ".broken-", 0), 0u) << row.name << ": " << kept;
    EXPECT_EQ(TempFolder::Read(kept), "new settings") << row.name;
    EXPECT_EQ(LinkText(link), said) << row.name;
  }
}

// A pipe would be opened, or replaced by a file, and the user's device or
// folder lost: none of them is ever written over or copied.
TEST(SafeWriteTest, NeverReplacesWhatIsNotARegularFile) {
  TempFolder temp;
  const std::string pipe = temp.path() + "/pipe.xml";
  const std::string folder = temp.path() + "/folder.xml";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(symlink("pipe.xml", (temp.path() + "/link.xml").c_str()), 0);
  const struct {
    std::string path;
    std::string file;  // where it leads
    bool (*stays)(mode_t);
  } rows[] = {
      {pipe, pipe, [](mode_t mode) { return S_ISFIFO(mode); }},
      {temp.path() + "/link.xml", pipe, [](mode_t mode) { return S_ISFIFO(mode); }},
      {folder, folder, [](mode_t mode) { return S_ISDIR(mode); }},
  };
  for (const auto& row : rows) {
    WriteFailure failure;
    EXPECT_FALSE(WriteFileSafely(row.path, "x", 1, &failure)) << row.path;
    EXPECT_EQ(failure.file, row.file) << row.path;
    EXPECT_EQ(failure.reason, "Not a regular file") << row.path;
    for (const SetAside how : {SetAside::kCopy, SetAside::kMove})
      EXPECT_EQ(KeepBrokenBeside(row.path, how), "") << row.path;
    struct stat info {};
    ASSERT_EQ(stat(row.file.c_str(), &info), 0) << row.path;
    EXPECT_TRUE(row.stays(info.st_mode)) << row.path;
  }
  EXPECT_EQ(CountEntries(temp.path()), 3) << "nothing was left beside them";
}

// A write that fails says on which file and why, and leaves the old file
// and no temporary one. The full disk and the read-only folder are real
// mounts where this process may mount; the test hook stands in for a
// folder the user may not write in, which root could write in anyway.
TEST(SafeWriteTest, FailuresSayWhichFileAndWhy) {
  using Prepare = std::function<bool(const std::string& folder, const std::string& path, std::vector<PrivateMount>&)>;
  const Prepare plain = [](const std::string&, const std::string& path, std::vector<PrivateMount>&) {
    TempFolder::Write(path, "old");
    return true;
  };
  const struct {
    const char* name;
    int error;
    Prepare prepare;  // false when it cannot mount
    std::function<int(const std::string&)> hook;
  } rows[] = {
      {"full disk", ENOSPC,
       [](const std::string& folder, const std::string& path, std::vector<PrivateMount>& mounts) {
         mounts.push_back(PrivateMount::SmallDisk(folder, 64 * 1024));
         TempFolder::Write(path, "old");
         return mounts.back().mounted();
       },
       nullptr},
      {"read-only folder", EROFS,
       [](const std::string& folder, const std::string& path, std::vector<PrivateMount>& mounts) {
         TempFolder::Write(path, "old");
         mounts.push_back(PrivateMount::ReadOnly(folder));
         return mounts.back().mounted();
       },
       nullptr},
      {"no permission", EACCES, plain, [](const std::string&) { return EACCES; }},
      {"no space", ENOSPC, plain, [](const std::string&) { return ENOSPC; }},
  };
  for (const auto& row : rows) {
    TempFolder temp;
    const std::string path = temp.path() + "/core.xml";
    std::vector<PrivateMount> mounts;
    if (!row.prepare(temp.path(), path, mounts)) {
      std::printf("%s: not run, this process may not mount\n", row.name);
      continue;
    }
    hlv::platform::SetWriteFailureHookForTest(row.hook);
    const std::string bytes(128 * 1024, 'n');
    WriteFailure failure;
    const bool written = WriteFileSafely(path, bytes.data(), bytes.size(), &failure);
    hlv::platform::SetWriteFailureHookForTest(nullptr);
    EXPECT_FALSE(written) << row.name;
    EXPECT_EQ(failure.file, path) << row.name;
    EXPECT_EQ(failure.reason, std::strerror(row.error)) << row.name;
    EXPECT_EQ(TempFolder::Read(path), "old") << row.name;
    EXPECT_EQ(CountEntries(temp.path()), 1) << row.name << ": no temporary file left";
  }

  TempFolder temp;
  ASSERT_EQ(symlink("b.xml", (temp.path() + "/a.xml").c_str()), 0);
  ASSERT_EQ(symlink("a.xml", (temp.path() + "/b.xml").c_str()), 0);
  const struct {
    std::string path;
    std::string file;
    int error;
  } paths[] = {
      {temp.path() + "/missing/core.xml", temp.path() + "/missing/core.xml", ENOENT},
      {temp.path() + "/a.xml", temp.path() + "/a.xml", ELOOP},
  };
  for (const auto& row : paths) {
    WriteFailure failure;
    EXPECT_FALSE(WriteFileSafely(row.path, "x", 1, &failure)) << row.path;
    EXPECT_EQ(failure.file, row.file) << row.path;
    EXPECT_EQ(failure.reason, std::strerror(row.error)) << row.path;
  }
  WriteFailure failure;
  EXPECT_FALSE(hlv::platform::EnsureFolder(temp.path() + "/two/three", &failure));
  EXPECT_EQ(failure.file, temp.path() + "/two/three");
  EXPECT_EQ(failure.reason, std::strerror(ENOENT));
}

}  // namespace
