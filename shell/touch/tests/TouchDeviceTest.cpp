// Real touches on the touch screen of `scripts/xtest --touch` (1280 x 1024,
// a quarter of its smaller side 256 px): the watcher thread's frames fed to
// the swipe recognition as the touch service feeds them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/touch/TouchWatcher.h"
#include "platform/window/tests/TouchPanel.h"
#include "platform/window/tests/XSession.h"
#include "shell/touch/TouchSwipes.h"

namespace Helvar {
namespace {

using hlv::platform::ScreenGeometry;
using hlv::platform::TouchFrame;
using hlv::platform::TouchWatcher;
using hlv::platform::testing::PollUntil;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::TouchPanel;

// What the watcher thread saw: every frame with no finger left, and the
// swipes among them.
struct Seen {
  std::atomic<int> allUp{0};
  std::atomic<int> swipes{0};
  std::atomic<int> screenHeight{0};
};

class TouchDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel_.Connected()) << "no touch device: run under scripts/xtest --touch";
    auto swipes = std::make_shared<TouchSwipes>();
    ASSERT_EQ(watcher_.Start("TouchTestThr",
                             [swipes, seen = seen_](const TouchFrame& frame, const ScreenGeometry& screen) {
                               if (swipes->Feed(frame, screen)) ++seen->swipes;
                               seen->screenHeight = screen.height;
                               if (frame.touching == 0) ++seen->allUp;
                             },
                             [] { ADD_FAILURE() << "the server refused touch input"; }),
              TouchWatcher::Started::kRunning);
    // It connects on its own thread: touches before it watches are lost.
    ASSERT_TRUE(PollUntil([&] { return watcher_.Watching(); },
                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, 20));
  }
  void TearDown() override { EXPECT_TRUE(watcher_.Stop(10000)); }

  // Puts `fingers` down 100 px apart around x = 600 at `y`, moves them by
  // `down` px in steps of about 20 px, lifts them, and returns the swipes the
  // watcher recognised once it has seen every finger up.
  int Swipe(int y, int down, int fingers = 2) {
    const int before = seen_->swipes, allUp = seen_->allUp;
    for (int f = 0; f < fingers; ++f) panel_.Begin(f + 1, 550 + 100 * f, y);
    const int steps = down == 0 ? 0 : std::max(1, std::abs(down) / 20);
    for (int step = 1; step <= steps; ++step)
      for (int f = 0; f < fingers; ++f) panel_.Move(f + 1, 550 + 100 * f, y + down * step / steps);
    for (int f = 0; f < fingers; ++f) panel_.End(f + 1);
    EXPECT_TRUE(panel_.Sync());
    EXPECT_TRUE(PollUntil([&] { return seen_->allUp > allUp; },
                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }, 20))
        << "the watcher never saw the fingers lifted";
    return seen_->swipes - before;
  }

  TouchPanel panel_{1280, 1024};
  TouchWatcher watcher_;
  std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
};

TEST_F(TouchDeviceTest, TwoFingersSwipedDownMoreThanAQuarterAskOnce) {
  struct Row {
    const char* name;
    int y, down, fingers, swipes;
  };
  const Row rows[] = {
      {"a quarter and 20 px", 300, 276, 2, 1},
      {"exactly a quarter", 300, 256, 2, 0},
      {"upward", 800, -400, 2, 0},
      {"with a third finger", 300, 400, 3, 0},
      {"one finger", 300, 400, 1, 0},
      {"again after them", 100, 600, 2, 1},
  };
  for (const Row& row : rows) EXPECT_EQ(Swipe(row.y, row.down, row.fingers), row.swipes) << row.name;
}

TEST_F(TouchDeviceTest, AfterAModeChangeTheQuarterFollowsTheNewSize) {
  // 800 x 600: a quarter is 150 px.
  for (const std::vector<std::string>& step :
       {std::vector<std::string>{"xrandr", "--newmode", "hlv-touch-800x600", "14.82", "800", "808", "816", "824", "600",
                                 "601", "602", "603"},
        {"xrandr", "--addmode", "DUMMY0", "hlv-touch-800x600"},
        {"xrandr", "--output", "DUMMY0", "--mode", "hlv-touch-800x600", "--fb", "800x600"}})
    ASSERT_EQ(RunProgram(step), 0) << step[1];
  panel_.SetScreen(800, 600);
  EXPECT_EQ(Swipe(200, 150), 0) << "exactly the new quarter";
  EXPECT_EQ(seen_->screenHeight, 600);
  EXPECT_EQ(Swipe(200, 170), 1) << "a quarter and 20 px of the new size (less than the old quarter)";
}

}  // namespace
}  // namespace Helvar
