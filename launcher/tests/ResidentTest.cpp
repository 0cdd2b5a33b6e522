// zaq-utils stays up after start-up with its launcher window, and ends
// through the launcher's close: the window manager's close request, the
// question answered yes, the core shut down, a clean exit.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/tests/LauncherFolder.h"
#include "platform/window/tests/XSession.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;

// The first window named exactly `name`, or 0.
unsigned long FindWindow(const std::string& name) {
  const std::string found = ProgramOutput({"xdotool", "search", "--name", "^" + name + "$"});
  return found.empty() ? 0 : std::stoul(found);
}

// What a window manager sends when the user closes a window.
void RequestClose(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_TRUE(display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
}

template <class Done>
bool WaitUntil(Done done, int ms = 20000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

class Resident : public LauncherFolder {
 protected:
  void TearDown() override {
    if (pid_ > 0 && !Ended()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    LauncherFolder::TearDown();
  }
  void Start() {
    std::string program = folder_ + "/zaq-utils";
    const std::string log = root_ + "/out.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string config = "XDG_CONFIG_HOME=" + root_ + "/xdg";
    std::vector<char*> envp{config.data()};
    for (char** entry = environ; *entry; ++entry)
      if (std::string(*entry).rfind("XDG_CONFIG_HOME=", 0) != 0) envp.push_back(*entry);
    envp.push_back(nullptr);
    char* argv[] = {program.data(), nullptr};
    ASSERT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  bool Ended() {
    if (ended_) return true;
    ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return ended_;
  }
  std::string Output() {
    std::ifstream in(root_ + "/out.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  pid_t pid_ = 0;
  int status_ = 0;
  bool ended_ = false;
};

TEST_F(Resident, RunsUntilTheLauncherIsClosed) {
  Start();
  unsigned long launcher = 0;
  ASSERT_TRUE(WaitUntil([&] { return Ended() || (launcher = FindWindow("ZAQ Utils - Launcher")) != 0; }));
  ASSERT_FALSE(Ended()) << Output();
  ASSERT_TRUE(WaitUntil([&] { return Output().find("ZAQ Utils started.") != std::string::npos; })) << Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(Ended()) << "the program stays up after start-up";

  RequestClose(launcher);
  unsigned long question = 0;
  ASSERT_TRUE(WaitUntil([&] { return (question = FindWindow("Alert")) != 0; })) << Output();
  ASSERT_TRUE(WaitUntil([&] { return RunProgram({"xdotool", "windowactivate", "--sync", std::to_string(question)}) == 0; }));
  // A real key press: the toolkit ignores keys sent to a window directly.
  ASSERT_EQ(RunProgram({"xdotool", "key", "Return"}), 0);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
  const std::string output = Output();
  EXPECT_NE(output.find("Cleaning up launcher..."), std::string::npos) << output;
  EXPECT_NE(output.find("Cleaning up Helvar..."), std::string::npos) << output;
}

}  // namespace
