// One program per user, with real processes of zaq-utils in a temporary
// program folder, runtime folder and configuration folder, on a private
// display: a second start shows the running launcher and both warn, a start during
// another's start-up gets the error box with its error sign, a killed program's leftovers are
// taken over (while it is still an unreaped zombie), two starts at once
// leave one, and SIGTERM cleans up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/tests/LauncherFolder.h"
#include "platform/instance/InstanceSocket.h"
#include "platform/window/tests/XSession.h"

namespace fs = std::filesystem;
using hlv::platform::RequestShow;
using hlv::platform::ShowAnswer;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;

namespace {

using Clock = std::chrono::steady_clock;

bool WaitFor(const std::function<bool()>& done, int seconds = 30) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

struct Process {
  pid_t pid = 0;
  std::string output;  // file of its standard output and error
  bool ended = false;
  int status = 0;

  bool Poll() {
    if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
    return ended;
  }
  bool WaitEnd(int seconds = 30) { return WaitFor([this] { return Poll(); }, seconds); }
  int ExitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

class SingleInstance : public LauncherFolder {
 protected:
  void SetUp() override {
    LauncherFolder::SetUp();
    // The destructor lines are verbose: they go to _verbose.log.
    std::ofstream(folder_ + "/VERBOSE_MODE").put('\n');
  }
  void TearDown() override {
    for (Process& process : started_) {
      if (!process.Poll()) {
        kill(process.pid, SIGKILL);
        waitpid(process.pid, nullptr, 0);
      }
    }
    LauncherFolder::TearDown();
  }

  Process& Start(const std::vector<std::string>& arguments = {}) {
    Process process;
    process.output = root_ + "/out-" + std::to_string(started_.size()) + ".txt";
    process.pid = Spawn(arguments, process.output);
    EXPECT_NE(process.pid, 0);
    started_.push_back(process);
    return started_.back();
  }

  std::string Lock() const { return runtime_ + "/ZAQ_UTILS_SINGLE_INSTANCE"; }
  bool Answers() const { return RequestShow(Socket(), 2000) == ShowAnswer::kAnswered; }

  // The X windows of a process (by _NET_WM_PID), as xdotool finds them.
  static std::vector<std::string> WindowsOf(pid_t pid, const std::string& name = "") {
    std::vector<std::string> command = {"xdotool", "search", "--pid", std::to_string(pid)};
    if (!name.empty()) command.insert(command.end(), {"--all", "--name", "^" + name + "$"});
    std::stringstream lines(ProgramOutput(command));
    std::vector<std::string> windows;
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) windows.push_back(line);
    return windows;
  }
  static bool Viewable(const std::string& window) {
    return ProgramOutput({"xwininfo", "-id", window}).find("Map State: IsViewable") != std::string::npos;
  }
  // The mapped ones only (the toolkit keeps unmapped helper windows too).
  static std::vector<std::string> ShownWindowsOf(pid_t pid) {
    std::vector<std::string> shown;
    for (const std::string& window : WindowsOf(pid))
      if (Viewable(window)) shown.push_back(window);
    return shown;
  }
  // Presses Return in a message box (there is no window manager to ask for
  // the focus, so the input focus is set directly).
  static void Answer(const std::string& box) {
    RunProgram({"xdotool", "windowfocus", "--sync", box, "key", "--clearmodifiers", "Return"});
  }

  // Whether a box shows an error sign: a patch of strong red (every theme
  // draws it red; the box's text, button and face have none).
  static bool ShowsTheErrorSign(const std::string& box) {
    const hlv::platform::testing::ScreenBox area = hlv::platform::testing::WindowBox(box);
    if (area.width == 0) return false;
    const hlv::platform::testing::Screenshot shot =
        hlv::platform::testing::TakeScreenshot(area.x, area.y, area.width, area.height);
    int red = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        const std::uint32_t pixel = shot.At(x, y);
        if ((pixel >> 16 & 0xFF) > 150 && (pixel >> 8 & 0xFF) < 100 && (pixel & 0xFF) < 100) ++red;
      }
    return red >= 50;
  }

  std::deque<Process> started_;  // stable: tests keep references
};

TEST_F(SingleInstance, ASecondStartShowsTheRunningLauncherAndEnds) {
  Process& first = Start();
  ASSERT_TRUE(WaitFor([&] { return first.Poll() || fs::exists(Socket()); })) << ReadFile(first.output);
  ASSERT_FALSE(first.ended) << ReadFile(first.output);
  std::vector<std::string> launcher;
  ASSERT_TRUE(WaitFor([&] { return !(launcher = WindowsOf(first.pid, "ZAQ Utils - Launcher")).empty(); }));
  EXPECT_FALSE(Viewable(launcher[0])) << "the launcher starts hidden";

  Process& second = Start();
  ASSERT_TRUE(second.WaitEnd()) << ReadFile(second.output);
  EXPECT_NE(second.ExitCode(), 0);
  EXPECT_TRUE(WaitFor([&] { return Viewable(launcher[0]); })) << "the first program's launcher is shown";
  EXPECT_TRUE(WindowsOf(second.pid).empty()) << "no message box";
  EXPECT_FALSE(first.Poll());
  // Both say so: the second start on its console, the running program in
  // its verbose log.
  const std::string warning = "ZAQ Utils already running...";
  EXPECT_EQ(Count(ReadFile(second.output), warning), 1) << ReadFile(second.output);
  EXPECT_TRUE(WaitFor([&] { return Count(ReadFile(folder_ + "/_verbose.log"), warning) == 1; }))
      << ReadFile(folder_ + "/_verbose.log");
}

TEST_F(SingleInstance, AStartDuringAnotherStartUpGetsTheErrorBoxOnce) {
  Process& first = Start({"-delay", "3000"});
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Lock()); })) << ReadFile(first.output);
  Process& second = Start();
  std::vector<std::string> boxes;
  ASSERT_TRUE(WaitFor([&] { return second.Poll() || !(boxes = ShownWindowsOf(second.pid)).empty(); }))
      << ReadFile(second.output);
  ASSERT_FALSE(second.ended) << ReadFile(second.output);
  EXPECT_EQ(boxes.size(), 1u) << "one box";
  EXPECT_TRUE(WaitFor([&] { return ShowsTheErrorSign(boxes[0]); })) << "the box has no error icon";
  Answer(boxes[0]);
  ASSERT_TRUE(second.WaitEnd()) << "the box did not close";
  EXPECT_NE(second.ExitCode(), 0);
  const std::string output = ReadFile(second.output);
  EXPECT_EQ(Count(output, "ZAQ Utils still running in background."), 1) << output;
  // The first carries on and answers once its start-up is done.
  EXPECT_TRUE(WaitFor([&] { return Answers(); })) << ReadFile(first.output);
}

TEST_F(SingleInstance, AKilledProgramsSocketAndLockAreTakenOverWhileItIsAZombie) {
  Process& first = Start();
  ASSERT_TRUE(WaitFor([&] { return Answers(); })) << ReadFile(first.output);
  kill(first.pid, SIGKILL);
  // Dead but not reaped, as under a parent that does not wait for it.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, first.pid, &info, WEXITED | WNOWAIT), 0);
  ASSERT_TRUE(fs::exists(Socket())) << "a killed program leaves its socket";
  EXPECT_EQ(RequestShow(Socket(), 2000), ShowAnswer::kNoListener);
  Process& next = Start();
  ASSERT_TRUE(WaitFor([&] { return next.Poll() || Answers(); })) << ReadFile(next.output);
  EXPECT_FALSE(next.ended) << ReadFile(next.output);
  // xdotool's walk fails whole when a window goes away during it (the killed
  // program's, which the server destroys when it sees the connection end).
  std::vector<std::string> launcher;
  ASSERT_TRUE(WaitFor([&] { return !(launcher = WindowsOf(next.pid, "ZAQ Utils - Launcher")).empty(); }));
  EXPECT_TRUE(WaitFor([&] { return Viewable(launcher[0]); })) << "the request showed the new launcher";
}

TEST_F(SingleInstance, TwoStartsAtOnceLeaveOne) {
  Process& one = Start();
  Process& other = Start();
  // The one that loses either finds the winner's socket and ends, or finds
  // the lock held and shows the error box, which is answered here.
  ASSERT_TRUE(WaitFor([&] {
    for (Process* process : {&one, &other}) {
      if (process->Poll()) return true;
      for (const std::string& box : ShownWindowsOf(process->pid))
        if (ProgramOutput({"xdotool", "getwindowname", box}) != "ZAQ Utils - Launcher\n") Answer(box);
    }
    return false;
  }, 60));
  Process& ended = one.ended ? one : other;
  Process& running = one.ended ? other : one;
  EXPECT_NE(ended.ExitCode(), 0);
  EXPECT_TRUE(WaitFor([&] { return Answers(); })) << ReadFile(running.output);
  EXPECT_FALSE(running.Poll()) << ReadFile(running.output);
}

TEST_F(SingleInstance, SigtermEndsNormallyAndRemovesTheSocket) {
  Process& first = Start();
  ASSERT_TRUE(WaitFor([&] { return Answers(); })) << ReadFile(first.output);
  kill(first.pid, SIGTERM);
  ASSERT_TRUE(first.WaitEnd()) << ReadFile(first.output);
  ASSERT_TRUE(WIFEXITED(first.status)) << "ended by the signal itself";
  EXPECT_EQ(first.ExitCode(), 0);
  EXPECT_FALSE(fs::exists(Socket()));
  const std::string log = ReadFile(folder_ + "/_verbose.log");
  EXPECT_NE(log.find("Cleaning up Helvar..."), std::string::npos) << log;
  EXPECT_GT(Count(log, "() called."), 0) << log;
  // The launcher's root tree is freed too, the theme's menu with it.
  EXPECT_EQ(Count(log, "LauncherMenu::~LauncherMenu() called."), 1) << log;
  // So is the start-up greeting, which the signal found on the screen (it
  // hides itself only four seconds after it opened).
  EXPECT_EQ(Count(log, "NoticeBox::~NoticeBox() called."), 1) << log;
}

}  // namespace
