// zaq-utils on the touch screen of scripts/xtest --touch (1280 x 1024)
// under a window manager: two fingers swiped down show the hidden launcher.
// The first finger also drives the pointer, so over a shown launcher the
// swipe is a click on its background, which the touch-friendly mode leaves
// alone.
#include <chrono>
#include <thread>

#include "launcher/tests/GlobalInput.h"
#include "platform/window/tests/TouchPanel.h"

namespace {

using namespace global_input;
using hlv::platform::testing::TouchPanel;

class TouchGesture : public GlobalInput {
 protected:
  // Two fingers 100 px apart, left of the launcher's menu, moved down by
  // 350 px (a quarter of the screen's height is 256).
  void Swipe() {
    panel_.Begin(1, 200, 400);
    panel_.Begin(2, 300, 400);
    for (int y = 420; y <= 750; y += 30) {
      panel_.Move(1, 200, y);
      panel_.Move(2, 300, y);
    }
    panel_.End(1);
    panel_.End(2);
    ASSERT_TRUE(panel_.Sync());
  }

  TouchPanel panel_{1280, 1024};
};

TEST_F(TouchGesture, ASwipeShowsTheHiddenLauncherAndLeavesATouchFriendlyOneShown) {
  ASSERT_TRUE(panel_.Connected()) << "no touch device: run under scripts/xtest --touch";
  Settings("", "<property key=\"TouchFriendly\" value=\"1\"/>");
  Start();
  ASSERT_TRUE(WaitUntil([&] { return HasThread("TouchServiceThr"); })) << Output();
  EXPECT_NE(Output().find("Touch gesture service started."), std::string::npos) << Output();

  // A swipe made before the program watches is lost: swipe until it shows.
  EXPECT_TRUE(WaitUntil([&] {
    Swipe();
    return WaitUntil([] { return LauncherShown(); }, 3000);
  })) << Output();
  EXPECT_EQ(Codes({0, 1}), CodeList{0});

  Swipe();
  EXPECT_FALSE(WaitUntil([&] { return Codes({0, 1}).size() > 1; }, 1500)) << "the swipe hid the launcher";
  EXPECT_TRUE(LauncherShown());
  Stop();
}

}  // namespace
