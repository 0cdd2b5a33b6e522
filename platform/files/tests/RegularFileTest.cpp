/*
 * Builds one example of each kind of path in a temporary folder and compares KindOfFile with what
 * OpenRegularStream does for it. The two must agree: a stream comes back exactly for the paths
 * classed as regular.
 */
#include "platform/files/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "TempFolder.h"

namespace {

using hlv::platform::FileKind;
using hlv::platform::KindOfFile;
using hlv::platform::OpenRegularStream;

// Only a regular file, or a link to one, opens; a named pipe nobody writes
// to and a device are refused at once instead of holding the test.
TEST(RegularFileTest, OnlyRegularFilesOpen) {
  TempFolder temp;
  const std::string base = temp.path();
  TempFolder::Write(base + "/file", "bytes");
  ASSERT_EQ(symlink((base + "/file").c_str(), (base + "/link").c_str()), 0);
  ASSERT_EQ(mkfifo((base + "/pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink((base + "/pipe").c_str(), (base + "/pipe-link").c_str()), 0);
  // Links are followed when the kind is looked up, so a link to nothing counts as missing, not as
  // some other kind.
  ASSERT_EQ(symlink((base + "/missing").c_str(), (base + "/dangling").c_str()), 0);
  ASSERT_EQ(mkdir((base + "/folder").c_str(), 0700), 0);
  const struct {
    std::string path;
    FileKind kind;
  } table[] = {
      {base + "/file", FileKind::kRegular},     {base + "/link", FileKind::kRegular},
      {base + "/missing", FileKind::kMissing},  {base + "/dangling", FileKind::kMissing},
      {base + "/file/below", FileKind::kMissing}, {base + "/folder", FileKind::kOther},
      {base + "/pipe", FileKind::kOther},       {base + "/pipe-link", FileKind::kOther},
      {"/dev/null", FileKind::kOther},
  };
  for (const auto& row : table) {
    EXPECT_EQ(KindOfFile(row.path), row.kind) << row.path;
    std::FILE* stream = OpenRegularStream(row.path);
    EXPECT_EQ(stream != nullptr, row.kind == FileKind::kRegular) << row.path;
    // A null stream is the expected outcome for most rows, and there is nothing to read or close
    // then.
    if (!stream) continue;
    char bytes[8] = {};
    // Asks for 8 bytes and gets the 5 in the file; the 3 zero bytes left over terminate the string
    // for the comparison below.
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, stream), 5u) << row.path;
    EXPECT_STREQ(bytes, "bytes") << row.path;
    std::fclose(stream);
  }
}

}  // namespace
