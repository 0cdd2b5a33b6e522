// zaq-utils stays up after start-up with its launcher window, and ends
// through the launcher's close: the window manager's close request, the
// theme's question answered Yes, the core shut down, a clean exit.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "launcher/tests/LauncherFolder.h"
#include "platform/window/tests/XSession.h"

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

// The question box's width at the program's scale of 1.
constexpr int kQuestionWidth = 350;

class Resident : public RunningLauncher {
 protected:
  void Start() {
    Spawn();  // with the pictures: the question's buttons are pictures
  }
};

TEST_F(Resident, RunsUntilTheLauncherIsClosed) {
  Start();
  unsigned long launcher = 0;
  ASSERT_TRUE(WaitUntil([&] { return Ended() || (launcher = FindWindow("ZAQ Utils - Launcher")) != 0; }));
  ASSERT_FALSE(Ended()) << Output();
  // Start-up is done once a second start could reach the program.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Socket()); })) << Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(Ended()) << "the program stays up after start-up";

  RequestClose(launcher);
  // The theme's Yes/No box asks. It opens narrow and grows, and a click
  // beside a box still growing lands on the launcher behind it, which hides
  // and takes the question with it: Yes is clicked once the box has kept its
  // full size between two looks.
  std::string last_geometry;
  ASSERT_TRUE(WaitUntil([&] {
    const unsigned long question = FindWindow("Message Box Window");
    const std::string geometry =
        question ? ProgramOutput({"xdotool", "getwindowgeometry", "--shell", std::to_string(question)}) : "";
    int x = 0, y = 0, width = 0;
    const bool grown = std::sscanf(geometry.c_str(), "WINDOW=%*u X=%d Y=%d WIDTH=%d", &x, &y, &width) == 3 &&
                       width >= kQuestionWidth && geometry == last_geometry;
    last_geometry = geometry;
    if (grown) RunProgram({"xdotool", "mousemove", std::to_string(x + 100), std::to_string(y + 205), "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    return Ended();
  })) << Output();
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
  const std::string output = Output();
  EXPECT_NE(output.find("Cleaning up launcher..."), std::string::npos) << output;
  EXPECT_NE(output.find("Cleaning up Helvar..."), std::string::npos) << output;
}

}  // namespace
