// Stacking order and held keys, read back from the X server.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <vector>

#include "XSession.h"
#include "platform/window/Input.h"
#include "platform/window/KeyCodes.h"

namespace hlv::platform::testing {
namespace {

// Position of a window among the root's children, bottom first.
int StackIndex(const LayeredFrame& frame) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  ::Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  std::vector<::Window> order(children, children + count);
  if (children) XFree(children);
  auto at = std::find(order.begin(), order.end(), NativeXWindow(frame));
  return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

TEST(StackingTest, RestackPlacesAWindowDirectlyBelowOrAboveAnother) {
  // Toolkit windows delete themselves after Destroy.
  auto& first = *new LayeredFrame(nullptr, "first");
  auto& second = *new LayeredFrame(nullptr, "second");
  ShowAt(first, Picture(40, 40, 0xFF0000FF), 700, 700);
  ShowAt(second, Picture(40, 40, 0xFFFF0000), 720, 720);
  ASSERT_GT(StackIndex(second), StackIndex(first));

  second.Restack(first, false);
  Settle();
  EXPECT_EQ(StackIndex(second) + 1, StackIndex(first));
  second.Restack(first, true);
  Settle();
  EXPECT_EQ(StackIndex(second), StackIndex(first) + 1);
  first.Destroy();
  second.Destroy();
  Settle();
}

TEST(StackingTest, IsKeyDownFollowsTheDevices) {
  EXPECT_FALSE(IsKeyDown(vk::kShift));
  ASSERT_EQ(RunProgram({"xdotool", "keydown", "shift", "mousedown", "1"}), 0);
  EXPECT_TRUE(IsKeyDown(vk::kShift));
  EXPECT_TRUE(IsKeyDown(vk::kLButton));
  EXPECT_FALSE(IsKeyDown('A'));
  ASSERT_EQ(RunProgram({"xdotool", "keyup", "shift", "mouseup", "1"}), 0);
  EXPECT_FALSE(IsKeyDown(vk::kShift));
  EXPECT_FALSE(IsKeyDown(vk::kLButton));
}

}  // namespace
}  // namespace hlv::platform::testing
