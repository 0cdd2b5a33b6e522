/*
 * Checks ReadWholeFile's result and the state of the output string for files around the limit,
 * missing paths and things that are not regular files. A second test uses inotify to show that a
 * pipe is refused without being opened, which the result alone could not tell.
 */
#include "platform/files/ReadWhole.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "TempFolder.h"

namespace {

using hlv::platform::ReadWholeFile;
using hlv::platform::ReadWholeResult;

TEST(ReadWholeTest, ReadsUpToTheBoundAndRefusesWhatIsNotAFile) {
  TempFolder temp;
  const std::string base = temp.path();
  // With the limit of 64 used below, 64 bytes must still be read and 65 refused.
  TempFolder::Write(base + "/exact", std::string(64, 'x'));
  TempFolder::Write(base + "/over", std::string(65, 'x'));
  TempFolder::Write(base + "/empty", "");
  mkdir((base + "/folder").c_str(), 0755);
  mkfifo((base + "/pipe").c_str(), 0644);  // opening it must not wait for a writer
  const struct {
    std::string path;
    ReadWholeResult result;
    std::size_t size;
  } table[] = {
      {base + "/exact", ReadWholeResult::kRead, 64},      {base + "/over", ReadWholeResult::kTooLarge, 0},
      {base + "/empty", ReadWholeResult::kRead, 0},       {base + "/missing", ReadWholeResult::kMissing, 0},
      {base + "/exact/below", ReadWholeResult::kMissing, 0}, {base + "/folder", ReadWholeResult::kNotRegular, 0},
      {base + "/pipe", ReadWholeResult::kNotRegular, 0},  {"/dev/zero", ReadWholeResult::kNotRegular, 0},
  };
  for (const auto& row : table) {
    // Old content shows that the string is emptied on refusals too, not just on a successful read.
    std::string bytes = "stale";
    EXPECT_EQ(ReadWholeFile(row.path, 64, bytes), row.result) << row.path;
    EXPECT_EQ(bytes.size(), row.size) << row.path;
  }
}

// A pipe, and a link to one, are refused before they are opened: the
// kernel reports no open of the pipe.
TEST(ReadWholeTest, APipeIsNeverOpened) {
  TempFolder temp;
  const std::string pipe = temp.path() + "/core.xml";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  ASSERT_EQ(symlink("core.xml", (temp.path() + "/link.xml").c_str()), 0);
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // The watch sits on the pipe itself, so an open through the link would be reported as well.
  ASSERT_GE(inotify_add_watch(watch, pipe.c_str(), IN_OPEN), 0);
  for (const std::string& path : {pipe, temp.path() + "/link.xml"}) {
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(path, 64, bytes), ReadWholeResult::kNotRegular) << path;
    alignas(inotify_event) char events[4096];
    // The inotify descriptor is non-blocking: with no event queued, read returns -1 at once, while
    // an open would yield a positive byte count.
    EXPECT_LT(read(watch, events, sizeof events), 0) << path << " was opened";
  }
  close(watch);
}

}  // namespace
