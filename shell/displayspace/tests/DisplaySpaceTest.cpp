// The display space's arithmetic on a 1280 x 1024 launcher at the screen's
// origin: which requests and discards move the space, by how much, and the
// scene offsets the slide runs between.
#include <gtest/gtest.h>

#include "shell/displayspace/DisplaySpace.h"

namespace Helvar {
namespace UI {
namespace {

constexpr Rect kWindow{0, 0, 1280, 1024};

struct Case {
  const char* name;
  int spaceX;  // the space's x before the call
  Rect rect;
  double scale;
  bool move;
  int newSpaceX;
};

void Expect(const Case& c, const DisplaySlide& slide, const Rect& space) {
  EXPECT_EQ(slide.move, c.move) << c.name;
  EXPECT_EQ(space.x, c.newSpaceX) << c.name;
  EXPECT_EQ(space.y, 0) << c.name;
  EXPECT_EQ(space.width, 1280) << c.name;
  if (c.move) {
    EXPECT_EQ(slide.from, kWindow.x - c.spaceX) << c.name;
    EXPECT_EQ(slide.to, kWindow.x - c.newSpaceX) << c.name;
  }
}

TEST(DisplaySpace, RequestMovesOnlyForRectanglesPastAnEdge) {
  const Case cases[] = {
      {"inside", 0, {100, 100, 200, 200}, 1.0, false, 0},
      {"ends on the right edge", 0, {1080, 0, 200, 50}, 1.0, false, 0},
      {"starts on the left edge", 0, {0, 0, 200, 50}, 1.0, false, 0},
      {"10 px past the right edge", 0, {1180, 0, 110, 50}, 1.0, true, 60},
      {"10 px past, scale 1.5", 0, {1180, 0, 110, 50}, 1.5, true, 85},
      {"10 px past, scale 1.25 truncates the margin", 0, {1180, 0, 110, 50}, 1.25, true, 72},
      {"20 px left of a moved space", 60, {40, 0, 100, 10}, 1.0, true, -10},
      {"left of the screen", 0, {-30, 0, 100, 10}, 1.0, true, -80},
  };
  for (const Case& c : cases) {
    Rect space{c.spaceX, 0, 1280, 1024};
    Expect(c, RequestDisplaySpace(space, kWindow, c.rect, c.scale), space);
  }
}

TEST(DisplaySpace, DiscardSlidesTheSpaceBackTowardsTheWindow) {
  const Case cases[] = {
      // e >= 0: the rectangle ends inside the space.
      {"ends inside: back to the window's last column", 60, {1180, 0, 110, 50}, 1.0, true, -1},
      {"starts past the window: its start meets the right edge", 400, {1500, 0, 100, 50}, 1.0, true, 220},
      {"already there", -1, {100, 0, 100, 50}, 1.0, false, -1},
      // e < 0: the rectangle ends past the space.
      {"reaches past both edges", 60, {50, 0, 1300, 50}, 1.0, false, 60},
      {"past the right edge only: back home", 60, {100, 0, 1300, 50}, 1.0, true, 0},
  };
  for (const Case& c : cases) {
    Rect space{c.spaceX, 0, 1280, 1024};
    Expect(c, DiscardDisplaySpace(space, kWindow, c.rect), space);
  }
}

TEST(DisplaySpace, RequestThenDiscardComesBackBesideHome) {
  Rect space = kWindow;
  const Rect menu{1180, 0, 110, 50};
  ASSERT_TRUE(RequestDisplaySpace(space, kWindow, menu, 1.0).move);
  const DisplaySlide back = DiscardDisplaySpace(space, kWindow, menu);
  EXPECT_TRUE(back.move);
  EXPECT_EQ(back.from, -60);
  // The window's last column is the space's right edge.
  EXPECT_EQ(space.x + space.width, kWindow.x + kWindow.width - 1);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
