// Windows looked up by title and class as `xdotool search` would, also while
// other windows come and go on the display.
#include "platform/window/tests/WindowChurn.h"
#include <X11/Xutil.h>
#include <gtest/gtest-spi.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/window/tests/XSession.h"

namespace hlv::platform::testing {
namespace {

// A plain window of the test's own with a title and a class.
::Window MakeWindow(Display* display, const char* title, bool shown) {
  const ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
  XStoreName(display, window, title);
  XClassHint hint{const_cast<char*>("searchInstance"), const_cast<char*>("SearchClass")};
  XSetClassHint(display, window, &hint);
  if (shown) XMapWindow(display, window);
  return window;
}

std::string Ids(std::initializer_list<::Window> windows) {
  std::string ids;
  for (::Window window : windows) ids += std::to_string(window) + "\n";
  return ids;
}

TEST(SearchWindowsTest, FindsByTitleClassAndInstanceWhileOtherWindowsComeAndGo) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const ::Window hidden = MakeWindow(display, "Search Me", false);
  const ::Window shown = MakeWindow(display, "Search Me", true);
  XSync(display, False);

  const struct {
    std::vector<std::string> arguments;
    std::string found;
  } cases[] = {
      {{"--onlyvisible", "--name", "^Search Me$"}, Ids({shown})},
      {{"--name", "^search me$"}, Ids({hidden, shown})},  // case ignored, bottom to top
      {{"--onlyvisible", "--name", "^Search.Me$"}, Ids({shown})},
      {{"--onlyvisible", "--name", "^Search$"}, ""},
      {{"--onlyvisible", "--class", "^searchclass$"}, Ids({shown})},
      {{"--onlyvisible", "--class", "^searchInstance$"}, ""},
      {{"--onlyvisible", "--classname", "Instance"}, Ids({shown})},
      {{"--onlyvisible", "SearchClass"}, Ids({shown})},  // title, class or instance
      {{"--onlyvisible", "--name", "--class", "^SearchClass$"}, Ids({shown})},
  };
  for (const auto& row : cases) EXPECT_EQ(SearchWindows(row.arguments), row.found) << ::testing::PrintToString(row.arguments);

  // Each search walks a tree whose windows keep going away under it: at
  // least 30 searches, and more until some of the churn's windows are gone.
  WindowChurn churn;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int round = 0; round < 30 || (churn.Gone() == 0 && std::chrono::steady_clock::now() < deadline); ++round)
    ASSERT_EQ(SearchWindows({"--onlyvisible", "--name", "^Search Me$"}), Ids({shown})) << "round " << round;
  EXPECT_GT(churn.Gone(), 0) << "windows came and went meanwhile";

  XDestroyWindow(display, shown);
  XDestroyWindow(display, hidden);
  XCloseDisplay(display);
}

TEST(SearchWindowsTest, SyncWaitsForAWindowShownLater) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const ::Window late = MakeWindow(display, "Shown Later", false);
  XSync(display, False);
  std::thread shower([late] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Display* other = XOpenDisplay(nullptr);
    XMapWindow(other, late);
    XCloseDisplay(other);
  });
  EXPECT_EQ(SearchWindows({"--sync", "--onlyvisible", "--name", "^Shown Later$"}), Ids({late}));
  shower.join();
  XDestroyWindow(display, late);
  XCloseDisplay(display);
}

TEST(SearchWindowsTest, AnUnknownArgumentFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(SearchWindows({"--pid", "1"}), "does not know \"--pid\"");
}

}  // namespace
}  // namespace hlv::platform::testing
