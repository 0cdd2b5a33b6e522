// A widget's size from its stored ratio, the places of its menu and lock
// window, and the ids of new widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <wx/string.h>

#include "plugins/imagewidget/plugin/ImageWidgetPlugin.h"
#include "plugins/imagewidget/widget/WidgetGeometry.h"

using namespace ImageWidget;
using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::Size;

namespace {

TEST(WidgetRatio, UnusableStoredRatiosShowThePictureAtItsSize) {
  const Size picture{300, 200};
  const struct {
    double stored;
    double used;
  } cases[] = {
      {0.5, 0.5},
      {2.0, 2.0},
      {std::numeric_limits<double>::quiet_NaN(), 1.0},
      {std::numeric_limits<double>::infinity(), 1.0},
      {1e300, 1.0},
      {0.0, 1.0},
      {-0.5, 1.0},
      {0.1, 1.0},    // 30 x 20: below the smallest widget
      {60.0, 1.0},   // 18000 wide: more than a picture may hold
      {54.0, 54.0},  // 16200 x 10800
  };
  // The exact comparison holds because the result is either the stored number untouched or the
  // literal 1.0.
  for (const auto& row : cases)
    EXPECT_EQ(UsableRatio(row.stored, picture, 32), row.used) << "stored " << row.stored;
}

// Rounding to six digits shifts a ratio by at most 5 parts in a million, under 0.09 px at 16384,
// so the width survives only if the product isn't simply cut: 46 / 300 is stored as 0.153333,
// which gives 45.9999 and must come back as 46.
TEST(WidgetRatio, SavedWidthComesBackAfterARestart) {
  // The configuration keeps six significant digits ("%g").
  for (int picture : {300, 1000, 4000, 16384}) {
    for (int width = 32; width <= 16384; width += 7) {
      double stored = 0;
      ASSERT_TRUE(wxString::Format("%g", static_cast<double>(width) / picture).ToCDouble(&stored));
      ASSERT_EQ(ShownSide(picture, stored), width) << "picture " << picture << ", width " << width;
    }
  }
  // An exact half, 150.5 here, goes down, so rounding halves up would fail.
  EXPECT_EQ(ShownSide(301, 0.5), 150);
}

// Right and bottom edges are exclusive: x = 1920 is already off the screen.
bool OnScreen(const Point& point) { return point.x >= 0 && point.y >= 0 && point.x < 1920 && point.y < 1080; }

TEST(WidgetPlaces, LockWindowAtTheFirstCornerOnScreen) {
  const Size lock{32, 32};
  const struct {
    Rect widget;
    Point expected;
  } cases[] = {
      {{100, 100, 200, 150}, {268, 218}},   // bottom right
      {{1800, 100, 200, 150}, {1800, 218}}, // bottom left
      {{1800, 1000, 200, 150}, {1800, 1000}},  // top left
      {{-300, -300, 200, 150}, {-132, -300}},  // none: top right
  };
  for (const auto& row : cases) {
    // First row: 100 + 200 - 32 = 268 and 100 + 150 - 32 = 218. In the second, 1800 + 200 - 32 =
    // 1968 is past the right edge, so the left corner is taken.
    const Point at = LockWindowPosition(row.widget, 32, lock, OnScreen);
    EXPECT_EQ(at.x, row.expected.x) << row.widget.x << "," << row.widget.y;
    EXPECT_EQ(at.y, row.expected.y) << row.widget.x << "," << row.widget.y;
  }
}

TEST(WidgetPlaces, MenuRightOfTheWidgetUnlessItLeavesTheScreen) {
  const Point right = MenuPosition(Rect{170, 246, 256, 256}, 32, 4, OnScreen);
  EXPECT_EQ(right.x, 430);
  EXPECT_EQ(right.y, 246);
  // The place on the right would start at 1650 + 256 + 4 = 1910, still on the screen, but the 32
  // px menu would end at 1942; so it goes left, to 1650 - 4 - 32.
  const Point left = MenuPosition(Rect{1650, 246, 256, 256}, 32, 4, OnScreen);
  EXPECT_EQ(left.x, 1614);
  EXPECT_TRUE(IsOffScreen(Rect{-500, -500, 100, 100}, OnScreen));
  // A widget partly in view, here up to (50, 50), doesn't count as off screen.
  EXPECT_FALSE(IsOffScreen(Rect{-50, -50, 100, 100}, OnScreen));
}

TEST(WidgetIds, NewWidgetTakesTheLowestFreeNumber) {
  EXPECT_EQ(FirstFreeId({}), "1");
  EXPECT_EQ(FirstFreeId({"2", "5"}), "1");
  EXPECT_EQ(FirstFreeId({"1", "3"}), "2");
  EXPECT_EQ(FirstFreeId({"1", "2", "5"}), "3");
  // Ids are compared as text, so "01" doesn't occupy "1".
  EXPECT_EQ(FirstFreeId({"01", "x"}), "1");
}

}  // namespace
