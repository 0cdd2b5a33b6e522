// Touch frames in device units turned into screen pixels by the monitor's
// rotation, and fed to the tracker as the service does.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "shell/touch/TouchConversion.h"
#include "shell/touch/TouchTracker.h"

namespace Helvar {
namespace {

using hlv::platform::ScreenGeometry;
using hlv::platform::TouchFrame;
using hlv::platform::TouchPoint;

TouchFrame FrameOf(const std::vector<TouchPoint>& points, std::int32_t rangeX, std::int32_t rangeY) {
  return {1, rangeX, rangeY, points.data(), static_cast<int>(points.size())};
}

TEST(TouchConversionTest, EachOrientationTurnsTheDeviceOntoTheScreen) {
  // A quarter of the way along the device's X, a quarter of its Y; and a
  // third of a unit's scale to show truncation.
  const std::vector<TouchPoint> points = {{250, 500}, {1, 1}};
  struct Row {
    int orientation;
    UI::Point quarter;
    UI::Point truncated;
  };
  const Row rows[] = {
      {0, {320, 256}, {1, 0}},        // (W x / rx, H y / ry)
      {1, {960, 256}, {1280, 1}},     // (W − W y / ry, H x / rx)
      {2, {960, 768}, {1279, 1024}},  // (W − W x / rx, H − H y / ry)
      {3, {320, 768}, {0, 1023}},     // (W y / ry, H − H x / rx)
      {7, {320, 256}, {1, 0}},        // anything else as 0
  };
  for (const Row& row : rows) {
    std::vector<UI::Point> contacts;
    ASSERT_TRUE(ConvertTouches(FrameOf(points, 1000, 2000), {1280, 1024, row.orientation}, contacts));
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0], row.quarter) << "orientation " << row.orientation;
    EXPECT_EQ(contacts[1], row.truncated) << "orientation " << row.orientation;
  }
}

TEST(TouchConversionTest, AFrameWithoutARangeIsDropped) {
  const std::vector<TouchPoint> points = {{10, 10}};
  for (const auto& [rangeX, rangeY] : {std::pair{0, 100}, std::pair{100, 0}, std::pair{-5, 100}}) {
    std::vector<UI::Point> contacts = {{7, 7}};
    EXPECT_FALSE(ConvertTouches(FrameOf(points, rangeX, rangeY), {1280, 1024, 0}, contacts)) << rangeX << " " << rangeY;
    EXPECT_EQ(contacts, (std::vector<UI::Point>{{7, 7}})) << "left untouched";
  }
}

TEST(TouchConversionTest, LargeRangesScaleExactly) {
  constexpr std::int32_t kBig = std::numeric_limits<std::int32_t>::max();
  struct Row {
    std::int32_t range;
    std::int32_t value;
    std::int32_t pixel;
  };
  const Row rows[] = {
      {kBig, kBig - 1, 3839},  // 3840 × value passes 2^31
      {kBig, kBig, 3840},
      {600000, 599999, 3839},
      {65535, 32768, 1920},  // within 32 bits: as before
      {65535, 65535, 3840},
  };
  for (const Row& row : rows) {
    const std::vector<TouchPoint> points = {{row.value, row.value}};
    std::vector<UI::Point> contacts;
    ASSERT_TRUE(ConvertTouches(FrameOf(points, row.range, row.range), {3840, 2160, 0}, contacts));
    EXPECT_EQ(contacts[0].x, row.pixel) << row.range << " " << row.value;
  }
}

// The fingers move along the device's X axis, which a monitor turned by 90°
// shows running down the screen.
TEST(TouchConversionTest, ASwipeAlongTheDevicesXFiresOnlyWhenTurned) {
  const std::pair<int, bool> rows[] = {{1, true}, {3, false}, {0, false}};
  for (const auto& [orientation, fires] : rows) {
    const ScreenGeometry screen{768, 1024, orientation};
    TouchTracker tracker;
    std::vector<UI::Point> contacts;
    bool fired = false;
    for (std::int32_t x : {100, 300, 500}) {
      const std::vector<TouchPoint> points = {{x, 400}, {x, 600}};
      ASSERT_TRUE(ConvertTouches(FrameOf(points, 1000, 1000), screen, contacts));
      fired |= tracker.Track(2, contacts, screen.width, screen.height);
    }
    fired |= tracker.Track(0, {}, screen.width, screen.height);
    EXPECT_EQ(fired, fires) << "orientation " << orientation;
  }
}

}  // namespace
}  // namespace Helvar
