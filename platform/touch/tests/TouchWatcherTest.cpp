// The watcher thread on the touch screen of `scripts/xtest --touch`
// (1280 x 1024): the frames a real device gives, and pointer motion that
// must never wake the thread.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/touch/TouchWatcher.h"
#include "platform/window/tests/TouchPanel.h"
#include "platform/window/tests/XSession.h"

namespace hlv::platform {
namespace {

using testing::PollUntil;
using testing::TouchPanel;

struct Copy {
  int device;
  std::int32_t rangeX, rangeY;
  std::vector<std::pair<int, int>> points;
  ScreenGeometry screen;
};

// The frames the watcher handed over, copied on its thread.
class Recorder {
 public:
  TouchWatcher::Handler Handler() {
    return [this](const TouchFrame& frame, const ScreenGeometry& screen) {
      Copy copy{frame.device, frame.rangeX, frame.rangeY, {}, screen};
      for (int i = 0; i < frame.touching; ++i) copy.points.emplace_back(frame.points[i].x, frame.points[i].y);
      std::lock_guard<std::mutex> lock(mutex_);
      frames_.push_back(copy);
    };
  }
  std::vector<Copy> WaitFor(size_t count) {
    PollUntil([&] { return Frames().size() >= count; },
              [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }, 20);
    return Frames();
  }
  std::vector<Copy> Frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
  }

 private:
  std::mutex mutex_;
  std::vector<Copy> frames_;
};

using Points = std::vector<std::pair<int, int>>;

class TouchWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel_.Connected()) << "no touch device: run under scripts/xtest --touch";
    ASSERT_EQ(watcher_.Start("TouchTestThr", recorder_.Handler(), [] { ADD_FAILURE() << "the server refused touch input"; }),
              TouchWatcher::Started::kRunning);
    // It connects on its own thread: touches before it watches are lost.
    ASSERT_TRUE(PollUntil([&] { return watcher_.Watching(); },
                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, 20));
  }

  TouchPanel panel_{1280, 1024};
  Recorder recorder_;
  TouchWatcher watcher_;
};

TEST_F(TouchWatcherTest, ARealDeviceGivesFramesInDeviceUnitsWithItsRangeAndTheScreen) {
  panel_.Begin(5, 640, 512);
  panel_.Begin(2, 320, 256);
  panel_.Move(5, 640, 768);
  panel_.End(2);
  panel_.End(5);
  ASSERT_TRUE(panel_.Sync());
  const std::vector<Copy> frames = recorder_.WaitFor(5);
  ASSERT_EQ(frames.size(), 5u);
  const int half = TouchPanel::Units(640, 1280), quarter = TouchPanel::Units(320, 1280);
  const int halfY = TouchPanel::Units(512, 1024), quarterY = TouchPanel::Units(256, 1024);
  const int threeQuartersY = TouchPanel::Units(768, 1024);
  // The server numbers touches in the order they begin.
  const Points expected[] = {{{half, halfY}},
                             {{half, halfY}, {quarter, quarterY}},
                             {{half, threeQuartersY}, {quarter, quarterY}},
                             {{half, threeQuartersY}},
                             {}};
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].points, expected[i]) << "frame " << i;
    EXPECT_EQ(frames[i].rangeX, TouchPanel::kAxisMax) << "frame " << i;
    EXPECT_EQ(frames[i].rangeY, TouchPanel::kAxisMax) << "frame " << i;
    EXPECT_EQ(frames[i].screen.width, 1280) << "frame " << i;
    EXPECT_EQ(frames[i].screen.height, 1024) << "frame " << i;
    EXPECT_EQ(frames[i].screen.orientation, 0) << "frame " << i;
    EXPECT_EQ(frames[i].device, frames[0].device) << "frame " << i;
  }
  EXPECT_TRUE(watcher_.Stop(10000));
  EXPECT_FALSE(watcher_.Running());
}

TEST_F(TouchWatcherTest, PointerMotionNeverWakesTheThread) {
  Display* input = XOpenDisplay(nullptr);
  ASSERT_NE(input, nullptr);
  for (int i = 0; i < 10000; ++i) XTestFakeMotionEvent(input, -1, (i * 7) % 1000, (i * 3) % 800, CurrentTime);
  XSync(input, False);
  XCloseDisplay(input);
  // A touch after the storm: its events come after the storm's.
  panel_.Begin(1, 100, 100);
  panel_.End(1);
  ASSERT_TRUE(panel_.Sync());
  ASSERT_EQ(recorder_.WaitFor(2).size(), 2u);
  EXPECT_EQ(watcher_.EventCount(), 2u) << "a begin and an end, nothing of the storm";
}

}  // namespace
}  // namespace hlv::platform
