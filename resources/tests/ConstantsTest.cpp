// The geometry constants are reachable from outside the library with the
// values callers rely on.
#include <gtest/gtest.h>

#include "helvar/ui/Constants.h"

TEST(Constants, ZeroAndUnitValues) {
  EXPECT_EQ(HLV_RECT_ZERO, (Helvar::UI::Rect{0, 0, 0, 0}));
  EXPECT_EQ(HLV_RECT_NULL, (Helvar::UI::Rect{0, 0, -1, -1}));
  EXPECT_EQ(HLV_VECTOR2F_ZERO.x + HLV_VECTOR2F_ZERO.y, 0.0f);
  EXPECT_EQ(HLV_VECTOR2F_UNIT.x * HLV_VECTOR2F_UNIT.y, 1.0f);
  EXPECT_EQ(HLV_VECTOR3F_ZERO.x + HLV_VECTOR3F_ZERO.y + HLV_VECTOR3F_ZERO.z, 0.0f);
  EXPECT_EQ(HLV_VECTOR3F_UNIT.x * HLV_VECTOR3F_UNIT.y * HLV_VECTOR3F_UNIT.z, 1.0f);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_EQ(HLV_MATRIX_IDENTITY.m[row][column], row == column ? 1.0f : 0.0f);
}
