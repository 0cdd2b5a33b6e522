// The process of the active window: a program whose window openbox made
// active, and nothing without a window manager.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/focus/ForegroundProcess.h"

extern char** environ;

namespace hlv::platform {
namespace {

bool UnderWindowManager() {
  const char* config = std::getenv("HLV_XTEST_WM");
  return config && std::string(config) == "wm";
}

// Reads the answer until it is `expected` or a generous deadline passes.
int ForegroundProcessOnceIt(int expected) {
  int pid = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((pid = ForegroundProcessId()) != expected && std::chrono::steady_clock::now() < end) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return pid;
}

TEST(ForegroundProcessTest, TheActiveWindowNamesItsProcess) {
  char* args[] = {const_cast<char*>(HLV_PID_WINDOW), const_cast<char*>("foreground"), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, HLV_PID_WINDOW, nullptr, nullptr, args, environ), 0);
  if (UnderWindowManager()) {
    EXPECT_EQ(ForegroundProcessOnceIt(pid), pid);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ForegroundProcessId(), 0);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  if (UnderWindowManager()) {
    EXPECT_NE(ForegroundProcessOnceIt(0), pid);
  }
}

}  // namespace
}  // namespace hlv::platform
