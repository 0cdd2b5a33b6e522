/*
 * Tests the life cycle of the shared object, the facts it gathers, the late reading of the
 * wallpaper and the default heap. The first case alone works through INSTANCE; the others build
 * their own Utils on the stack. Environment variables are set before construction, because the
 * startup folder is fixed at that moment.
 */
#include "helvar/Utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "StdoutCapture.h"
#include "helvar/Log.h"
#include "platform/session/tests/WallpaperSchema.h"

namespace {

using Helvar::Log;
using Helvar::Utils;

// Expects no instance at the start, so a case that ran earlier and left one behind would make it
// fail.
TEST(UtilsTest, InitialAndCleanupManageTheOneInstance) {
  // The expected lines include information messages, which the level must let through.
  Log::INSTANCE.SetLogLevel(Helvar::LOG::VERBOSE);
  StdoutCapture capture;
  EXPECT_EQ(Utils::GetInstance(), nullptr);
  EXPECT_TRUE(Utils::Initial());
  Utils* first = Utils::INSTANCE;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Utils::Initial());
  EXPECT_EQ(Utils::GetInstance(), first);
  Utils::Cleanup();
  EXPECT_EQ(Utils::INSTANCE, nullptr);
  Log::INSTANCE.SetLogLevel(Helvar::LOG::ERROR);
  // The second Initial logs its opening line before it finds the instance, so that line appears
  // twice.
  const std::vector<std::string> expected = {
      "[I] <Helvar> : Initializing utilities...", "[I] <Helvar> : Utilities initialized.",
      "[I] <Helvar> : Initializing utilities...", "[W] <Helvar> : Utilities already initialized.",
      "[I] <Helvar> : Cleaning up utilities..."};
  EXPECT_EQ(capture.Lines(), expected);
}

TEST(UtilsTest, FactsDescribeThisProcess) {
  // A null value removes the variable for this scope, which leads to the default densities checked
  // below.
  ScopedEnv no_display("DISPLAY", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", "/somewhere/config");
  const Utils utils;
  struct stat self {}, found {};
  ASSERT_EQ(stat("/proc/self/exe", &self), 0);
  // Compares inodes, not path text, so the folder may be spelled differently from the link in
  // /proc. The file name is that of the test program and must change with it.
  ASSERT_EQ(stat((std::string(utils.GetAppPath().utf8_str()) + "/core_utils_tests").c_str(), &found), 0);
  EXPECT_EQ(self.st_ino, found.st_ino);
  EXPECT_EQ(Utils::LoadAppPath(), utils.GetAppPath());
  EXPECT_EQ(utils.GetWindowsPath(), "/usr/share");
  EXPECT_EQ(utils.GetStartupPath(), "/somewhere/config/autostart");
  // Holds because the object is built on this same thread.
  EXPECT_EQ(utils.GetInitialThreadId(), static_cast<std::uint32_t>(gettid()));
  EXPECT_EQ(utils.GetDPI(), 72u);  // no display: the defaults
  EXPECT_EQ(utils.GetPPI(), 96u);
  const long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGESIZE);
  // The kernel reports kilobytes, sysconf whole pages: equal within a page.
  EXPECT_NEAR(static_cast<double>(utils.GetMemorySize()), static_cast<double>(pages) * static_cast<double>(page_size),
              static_cast<double>(page_size));
  ASSERT_NE(utils.GetDefaultHeap(), nullptr);
  const Utils copy = utils;
  EXPECT_EQ(copy.GetAppPath(), utils.GetAppPath());
  EXPECT_EQ(copy.GetDefaultHeap(), utils.GetDefaultHeap());
}

// Reading the wallpaper starts the desktop settings' threads and bus
// connection: the start leaves it to the first question. The settings keep
// their schema source for the process's life; no other case here reads it.
TEST(UtilsTest, TheWallpaperIsReadAtItsFirstQuestion) {
  // Two schema folders name different pictures. The first is in force while the object is built
  // and the second when it is asked, so a read during construction would give /start.png.
  char pattern[] = "/tmp/hlv-wallpaper-XXXXXX";
  const std::string root = mkdtemp(pattern);
  const std::string at_start = root + "/start", later = root + "/later";
  mkdir(at_start.c_str(), 0700);
  mkdir(later.c_str(), 0700);
  ASSERT_TRUE(WriteWallpaperSchema(at_start, "file:///start.png"));
  ASSERT_TRUE(WriteWallpaperSchema(later, "file:///later%20on.png"));
  ScopedEnv backend("GSETTINGS_BACKEND", "memory");
  ScopedEnv no_system_schemas("XDG_DATA_DIRS", "/nonexistent");
  ScopedEnv no_display("DISPLAY", nullptr);
  // Optional, so that the setting can be ended before the scope is.
  std::optional<ScopedEnv> schemas(std::in_place, "GSETTINGS_SCHEMA_DIR", at_start.c_str());
  Utils utils;
  const Utils copy = utils;
  schemas.reset();
  ScopedEnv later_schemas("GSETTINGS_SCHEMA_DIR", later.c_str());
  // The stored value is a URI: the file scheme is removed and %20 becomes a blank.
  EXPECT_EQ(utils.GetWallpaperPath().utf8_string(), "/later on.png");
  // The getter is not const, so the const copy is copied once more. It has not read anything yet
  // and asks for itself.
  EXPECT_EQ(Utils(copy).GetWallpaperPath().utf8_string(), "/later on.png") << "a copy made before the question";
  EXPECT_EQ(utils.GetWallpaperPath(true).utf8_string(), "/later on.png");
  std::system(("rm -rf '" + root + "'").c_str());
}

TEST(UtilsTest, HeapBlocksAreUsableAndDistinct) {
  const Utils utils;
  Helvar::Heap* heap = utils.GetDefaultHeap();
  // A request for no bytes must still give a block with its own address, which is freed like the
  // others.
  void* empty = heap->Allocate(0);
  void* block = heap->Allocate(32);
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(block, nullptr);
  EXPECT_NE(empty, block);
  std::memset(block, 0xAB, 32);
  heap->Free(block);
  heap->Free(empty);
  heap->Free(nullptr);
}

}  // namespace
