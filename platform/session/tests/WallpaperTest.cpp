/*
 * Checks which wallpaper path comes out of the desktop settings for a local file, an empty value,
 * a web address and an absent schema. Each row builds a temporary schema folder, reads the setting
 * in a forked child whose environment points there, and gets the answer back through a pipe.
 */
#include "platform/session/Wallpaper.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/session/tests/WallpaperSchema.h"

namespace {

// GSettings caches its schema sources for the life of the process, so each
// case asks in a fresh child with its own schema folder.
std::string WallpaperInChild(const std::string& schema_dir) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return "(pipe failed)";
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    setenv("GSETTINGS_SCHEMA_DIR", schema_dir.c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("XDG_DATA_DIRS", "/nonexistent", 1);  // no system schemas
    const std::string path = hlv::platform::ReadWallpaperPath();
    if (write(pipe_fds[1], path.data(), path.size()) < 0) _exit(1);
    // _exit skips the exit handlers and stdio buffers inherited from the test process, which must
    // not run or be flushed twice.
    _exit(0);
  }
  // While the parent held this write end open, its read loop would never see the end of the data.
  close(pipe_fds[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A failed child yields a text that no row expects, so it cannot pass for an empty wallpaper.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "(child failed)";
}

TEST(WallpaperTest, PictureUriOfTheDesktopSchemaWhenItNamesALocalFile) {
  const struct {
    const char* uri;  // null: the schema is not installed
    const char* expected;
  } table[] = {
      {"file:///usr/share/backgrounds/wall%20paper.png", "/usr/share/backgrounds/wall paper.png"},
      {"", ""},
      {"https://example.com/x.png", ""},
      {nullptr, ""},
  };
  for (const auto& row : table) {
    char pattern[] = "/tmp/hlv-schemas-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    if (row.uri) {
      ASSERT_TRUE(WriteWallpaperSchema(dir, row.uri));
    }
    EXPECT_EQ(WallpaperInChild(dir), row.expected) << (row.uri ? row.uri : "(no schema)");
    std::system(("rm -rf '" + dir + "'").c_str());
  }
}

}  // namespace
