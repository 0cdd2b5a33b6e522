// Where the launcher menu opens inside the display area.
#include <gtest/gtest.h>

#include "launcher/theme/LaunchPoint.h"

namespace {

using Helvar::UI::Point;
using Helvar::UI::Rect;

// Table-driven check of ClampLaunchPoint: each row gives a pointer position, a display area and a
// scale, and the exact menu point they must yield.
struct Case {
  const char* name;
  Point point;
  Rect area;
  double scale;
  Point expected;
};

// At scale 1 the rows expect the point moved by (-32, -150), then held 300 from the left, right
// and bottom edges and 200 from the top: 960 - 32 = 928, 1920 - 300 = 1620.
TEST(LaunchPoint, ClampTable) {
  const Rect full{0, 0, 1920, 1080};
  // Position, then size: the right edge is 1920 + 1280 = 3200, so the right bound is 2900.
  const Rect offset{1920, 100, 1280, 1024};
  const Case cases[] = {
      {"centre stays, moved by the menu's own offset", {960, 540}, full, 1.0, {928, 390}},
      {"top-left corner", {0, 0}, full, 1.0, {300, 200}},
      {"bottom-right corner", {1919, 1079}, full, 1.0, {1620, 780}},
      {"top-left corner of a second display", {1925, 105}, offset, 1.0, {2220, 300}},
      {"bottom-right corner of a second display", {3199, 1123}, offset, 1.0, {2900, 824}},
      {"narrow area: the left bound wins", {100, 500}, Rect{0, 0, 500, 1080}, 1.0, {300, 350}},
      {"narrow area, pointer past the left bound: the right bound applies", {490, 500}, Rect{0, 0, 500, 1080}, 1.0,
       {200, 350}},
      {"low area: the top bound wins", {960, 300}, Rect{0, 0, 1920, 400}, 1.0, {928, 200}},
      {"scale 1.5: bounds and offset scale", {0, 0}, full, 1.5, {450, 300}},
      {"scale 1.5, bottom-right", {1919, 1079}, full, 1.5, {1470, 630}},
  };
  for (const Case& c : cases) {
    const Point got = zaq::ClampLaunchPoint(c.point, c.area, c.scale);
    EXPECT_EQ(got.x, c.expected.x) << c.name;
    EXPECT_EQ(got.y, c.expected.y) << c.name;
  }
}

}  // namespace
