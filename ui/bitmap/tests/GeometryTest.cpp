/*
 * Checks Intersect on a table of rectangles, in both argument orders, and the channel layout of
 * Color.
 */
#include "helvar/ui/Geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace Helvar {
namespace UI {
namespace {

// Every clipping step of the canvas rests on this rule: an empty result
// keeps the computed corner, and only a negative side empties both.
TEST(Geometry, IntersectTable) {
  // Rectangles are x, y, width, height. In the far left row the first right edge is INT_MIN +
  // INT_MAX = -1, so the overlap runs from -10 to -1 and is 9 wide. In the INT_MAX - 5 row the
  // first right edge lies beyond the 32-bit range, and the other rectangle cuts the width to 5.
  struct Case {
    const char* what;
    Rect a, b, expected;
  } cases[] = {
      {"overlap", {0, 0, 10, 10}, {5, 2, 10, 4}, {5, 2, 5, 4}},
      {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {"apart", {0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
      {"touching keeps the height", {0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},
      {"touching keeps the width", {0, 0, 10, 10}, {0, 10, 5, 5}, {0, 10, 5, 0}},
      {"negative size", {0, 0, 10, 10}, {2, 2, -3, 4}, {2, 2, 0, 0}},
      {"right edge past INT_MAX", {INT_MAX - 5, 0, 100, 10}, {0, 0, INT_MAX, 10}, {INT_MAX - 5, 0, 5, 10}},
      {"far left, far width", {INT_MIN, 0, INT_MAX, 10}, {-10, 0, 20, 10}, {-10, 0, 9, 10}},
      {"edges past INT_MAX both", {INT_MAX - 1, 0, INT_MAX, 1}, {INT_MAX - 1, 0, INT_MAX, 1}, {INT_MAX - 1, 0, INT_MAX, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Intersect(c.a, c.b), c.expected) << c.what;
    // The corner kept by an empty result must not depend on the argument order.
    EXPECT_EQ(Intersect(c.b, c.a), c.expected) << c.what << " (swapped)";
  }
}

TEST(Geometry, ColorBytesAreBlueGreenRedAlphaInMemory) {
  const Color color(0x11223344);
  EXPECT_EQ(color.blue, 0x44);
  EXPECT_EQ(color.green, 0x33);
  EXPECT_EQ(color.red, 0x22);
  EXPECT_EQ(color.alpha, 0x11);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&color);
  EXPECT_EQ(bytes[0], 0x44);
  EXPECT_EQ(bytes[3], 0x11);
  // The three arguments are red, green and blue; alpha becomes 0xFF.
  EXPECT_EQ(Color(0x22, 0x33, 0x44), Color(0xFF223344));
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
