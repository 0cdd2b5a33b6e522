// Layered windows under a window manager, which takes a window into a
// frame of its own at each map and gives it back at each hide.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "XSession.h"

namespace hlv::platform::testing {
namespace {

TEST(WindowManagerTest, AWindowShownAgainComesBackWhereItWas) {
  const wxPoint at(300, 200);
  const Picture picture(60, 40, 0xFF336699u);
  for (int window = 1; window <= 10; ++window) {
    SCOPED_TRACE("window " + std::to_string(window));
    // Toolkit windows delete themselves after Destroy.
    auto& frame = *new LayeredFrame(nullptr, "shown again");
    const std::string id = std::to_string(NativeXWindow(frame));
    ShowAt(frame, picture, at.x, at.y);
    // Shown for a moment, as a user would see it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    frame.Show(false);
    Settle();
    frame.Push(picture.View(), at, 255);
    ShowViewable(frame);
    ScreenBox box;
    EXPECT_TRUE(PollUntil([&] { return (box = WindowBox(id)).x == at.x && box.y == at.y; }, [] { Settle(); }, 5))
        << box;
    frame.Destroy();
    Settle();
  }
}

}  // namespace
}  // namespace hlv::platform::testing
