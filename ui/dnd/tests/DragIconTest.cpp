// The drag icon keeps the straight colours a drag image is made with: a
// half-transparent pixel is not brightened by a second un-premultiplication.
#include <gtest/gtest.h>

#include "ui/dnd/DragIcon.h"

namespace {

using namespace Helvar::UI;

TEST(DragIcon, StraightPixelsKeepTheirColourAndRowsTurnTopDown) {
  Bitmap straight;
  ASSERT_EQ(straight.Create(1, 2), Helvar::S_OK);
  // Bottom row first: a half-transparent red below an opaque blue.
  straight.GetPixels()[0] = 0x80C81E0Au;
  straight.GetPixels()[1] = 0xFF0000FFu;

  const wxImage image = DragIconImage(straight);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.GetRed(0, 0), 0);
  EXPECT_EQ(image.GetBlue(0, 0), 255);
  EXPECT_EQ(image.GetAlpha(0, 0), 255);
  EXPECT_EQ(image.GetRed(0, 1), 200);
  EXPECT_EQ(image.GetGreen(0, 1), 30);
  EXPECT_EQ(image.GetBlue(0, 1), 10);
  EXPECT_EQ(image.GetAlpha(0, 1), 128);

  EXPECT_FALSE(DragIconImage(Bitmap()).IsOk());
}

}  // namespace
