#include "platform/files/ReadWhole.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TempFolder.h"

namespace {

using hlv::platform::ReadWholeFile;
using hlv::platform::ReadWholeResult;

TEST(ReadWholeTest, ReadsUpToTheBoundAndRefusesWhatIsNotAFile) {
  TempFolder temp;
  const std::string base = temp.path();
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
      {base + "/exact/below", ReadWholeResult::kMissing, 0}, {base + "/folder", ReadWholeResult::kMissing, 0},
      {base + "/pipe", ReadWholeResult::kMissing, 0},     {"/dev/zero", ReadWholeResult::kMissing, 0},
  };
  for (const auto& row : table) {
    std::string bytes = "stale";
    EXPECT_EQ(ReadWholeFile(row.path, 64, bytes), row.result) << row.path;
    EXPECT_EQ(bytes.size(), row.size) << row.path;
  }
}

}  // namespace
