// The hook thread on a private display: real button input through XTest
// (as xdotool sends it), pointer motion that must never wake it, its own
// left release, and a stop that ends it at once.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/app.h>

#include "platform/gesture/GestureHook.h"
#include "platform/process/tests/RunProgram.h"
#include "platform/window/tests/XSession.h"

namespace hlv::platform {
namespace {

// The buttons the hook reports, collected from its thread.
class Recorder {
 public:
  GestureHook::Handler Handler() {
    return [this](const RawButton& button) {
      std::lock_guard<std::mutex> lock(mutex_);
      buttons_.push_back(button);
    };
  }
  std::vector<RawButton> Buttons() {
    std::lock_guard<std::mutex> lock(mutex_);
    return buttons_;
  }
  // Waits (generously: the machine may be loaded) for `count` reports.
  std::vector<RawButton> WaitFor(size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Buttons().size() < count && std::chrono::steady_clock::now() < end) {
      wxTheApp->ProcessPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Buttons();
  }

 private:
  std::mutex mutex_;
  std::vector<RawButton> buttons_;
};

// The hook connects and selects on its own thread: input sent before it
// watches would never reach it.
::testing::AssertionResult StartWatching(GestureHook& hook, Recorder& recorder) {
  if (!hook.Start(recorder.Handler())) return ::testing::AssertionFailure() << "the hook did not start";
  if (!testing::PollUntil([&] { return hook.Watching(); },
                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, 20))
    return ::testing::AssertionFailure() << "the hook never watched";
  return ::testing::AssertionSuccess();
}

// Input as another program (xdotool) sends it: through XTest on a
// connection of its own.
class Input {
 public:
  Input() : display_(XOpenDisplay(nullptr)) {}
  ~Input() { XCloseDisplay(display_); }
  void MoveTo(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
  }
  // Moves over the whole screen in small steps.
  void Storm(int moves) {
    for (int i = 0; i < moves; ++i) XTestFakeMotionEvent(display_, -1, (i * 7) % 1000, (i * 3) % 800, CurrentTime);
    XSync(display_, False);
  }
  void Button(unsigned int button, bool press) {
    XTestFakeButtonEvent(display_, button, press, CurrentTime);
    XSync(display_, False);
  }

 private:
  Display* display_;
};

TEST(GestureHookTest, ReportsEachButtonWithThePointerPositionAndIgnoresTheWheel) {
  Recorder recorder;
  GestureHook hook;
  ASSERT_TRUE(StartWatching(hook, recorder));
  Input input;
  struct Step {
    unsigned int button;
    bool press;
    int y;
  };
  const Step steps[] = {{1, true, 100}, {4, true, 110}, {4, false, 120}, {3, true, 130}, {3, false, 140},
                        {1, false, 150}, {2, true, 160}, {2, false, 170}, {8, true, 180}, {8, false, 190},
                        {9, true, 200}, {9, false, 210}, {7, true, 220}, {7, false, 230}};
  std::vector<Step> expected;
  for (const Step& step : steps) {
    input.MoveTo(50, step.y);
    input.Button(step.button, step.press);
    if (step.button >= 4 && step.button <= 7) continue;
    expected.push_back(step);
    // The position is read when the event arrives: wait before moving on.
    ASSERT_EQ(recorder.WaitFor(expected.size()).size(), expected.size()) << "button " << step.button;
  }
  const std::vector<RawButton> seen = recorder.Buttons();
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].button, static_cast<int>(expected[i].button)) << i;
    EXPECT_EQ(seen[i].press, expected[i].press) << i;
    EXPECT_EQ(seen[i].y, expected[i].y) << i;
    EXPECT_EQ(seen[i].x, 50) << i;
    EXPECT_FALSE(seen[i].synthetic) << i;
  }
  EXPECT_TRUE(hook.Stop(10000));
  EXPECT_FALSE(hook.Running());
}

// A window of another client that takes button presses: a press on it
// grabs the pointer for that client until the last button is up.
class PressTakingWindow {
 public:
  PressTakingWindow() : display_(XOpenDisplay(nullptr)) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 600, 600, 0, 0, 0);
    XSelectInput(display_, window_, ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    XMapWindow(display_, window_);
    for (XEvent event;;) {
      XNextEvent(display_, &event);
      if (event.type == MapNotify) break;
    }
  }
  ~PressTakingWindow() { XCloseDisplay(display_); }

 private:
  Display* display_;
  Window window_;
};

TEST(GestureHookTest, ReleasesReachItWhileAnotherClientHoldsThePointerGrab) {
  PressTakingWindow window;
  Recorder recorder;
  GestureHook hook;
  ASSERT_TRUE(StartWatching(hook, recorder));
  Input input;
  input.MoveTo(300, 100);
  input.Button(3, true);
  input.MoveTo(300, 400);
  input.Button(3, false);
  const std::vector<RawButton> seen = recorder.WaitFor(2);
  ASSERT_EQ(seen.size(), 2u) << "the release under the grab is missing";
  EXPECT_TRUE(!seen[1].press && seen[1].button == 3 && seen[1].y == 400);
}

TEST(GestureHookTest, AStormOfPointerMotionNeverWakesTheThread) {
  Recorder recorder;
  GestureHook hook;
  ASSERT_TRUE(StartWatching(hook, recorder));
  Input input;
  input.Button(3, true);
  input.Button(3, false);
  ASSERT_EQ(recorder.WaitFor(2).size(), 2u);
  const std::uint64_t before = hook.EventCount();
  input.Storm(10000);
  // Whatever the storm sent the hook would arrive before this click.
  input.Button(3, true);
  input.Button(3, false);
  ASSERT_EQ(recorder.WaitFor(4).size(), 4u);
  EXPECT_EQ(hook.EventCount(), before + 2);
}

TEST(GestureHookTest, ItsOwnLeftReleaseIsMarkedAndAReleaseOfTheUserIsNot) {
  Recorder recorder;
  GestureHook hook;
  ASSERT_TRUE(StartWatching(hook, recorder));
  Input input;
  input.Button(1, true);
  ASSERT_EQ(recorder.WaitFor(1).size(), 1u);
  SendSyntheticLeftRelease();
  ASSERT_EQ(recorder.WaitFor(2).size(), 2u);
  input.Button(1, false);
  const std::vector<RawButton> seen = recorder.WaitFor(3);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(!seen[1].press && seen[1].button == 1 && seen[1].synthetic);
  EXPECT_TRUE(!seen[2].press && seen[2].button == 1 && !seen[2].synthetic);
}

TEST(GestureHookTest, StopsAtOnceAndStartsAgain) {
  Recorder recorder;
  GestureHook hook;
  // Stopped while it may still be connecting.
  ASSERT_TRUE(hook.Start(recorder.Handler()));
  EXPECT_FALSE(hook.Start(recorder.Handler()));
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_TRUE(hook.Stop(10000));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
  EXPECT_EQ(hook.EventCount(), 0u);
  ASSERT_TRUE(StartWatching(hook, recorder));
  Input input;
  input.Button(2, true);
  EXPECT_EQ(recorder.WaitFor(1).size(), 1u);
  input.Button(2, false);
}

}  // namespace
}  // namespace hlv::platform
