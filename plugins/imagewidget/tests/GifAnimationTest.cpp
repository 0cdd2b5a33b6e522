// Animated GIFs painted frame by frame: each frame on the canvas equals the
// fully composed frame ImageMagick's -coalesce makes, whatever the frames'
// offsets and disposals; delays of none or "forever" show for 100 ms.
#include <gtest/gtest.h>

#include <string>

#include <wx/image.h>

#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/Canvas.h"
#include "plugins/imagewidget/module/PluginModule.h"
#include "plugins/imagewidget/tests/PictureFolder.h"
#include "plugins/imagewidget/widget/GifAnimation.h"

namespace {

using namespace ImageWidget;
using Helvar::UI::Canvas;

// The first pixel where the canvas and the reference differ, or "".
std::string FirstDifference(const wxImage& painted, const wxImage& expected) {
  if (painted.GetWidth() != expected.GetWidth() || painted.GetHeight() != expected.GetHeight())
    return "size " + std::to_string(painted.GetWidth()) + "x" + std::to_string(painted.GetHeight());
  for (int y = 0; y < expected.GetHeight(); ++y) {
    for (int x = 0; x < expected.GetWidth(); ++x) {
      const int a = painted.HasAlpha() ? painted.GetAlpha(x, y) : 255;
      const int b = expected.HasAlpha() ? expected.GetAlpha(x, y) : 255;
      const bool same = a == b && (a == 0 || (painted.GetRed(x, y) == expected.GetRed(x, y) &&
                                              painted.GetGreen(x, y) == expected.GetGreen(x, y) &&
                                              painted.GetBlue(x, y) == expected.GetBlue(x, y)));
      if (!same)
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(painted.GetRed(x, y)) +
               "," + std::to_string(painted.GetGreen(x, y)) + "," + std::to_string(painted.GetBlue(x, y)) + "," +
               std::to_string(a) + " instead of " + std::to_string(expected.GetRed(x, y)) + "," +
               std::to_string(expected.GetGreen(x, y)) + "," + std::to_string(expected.GetBlue(x, y)) + "," +
               std::to_string(b);
    }
  }
  return "";
}

TEST(GifAnimation, EveryFrameEqualsTheComposedFrame) {
  ASSERT_FALSE(PictureFolder::Get().empty());
  const std::string gif = PictureFolder::At("anim.gif");
  const std::string pattern = PictureFolder::At("coalesced-%d.png");
  ASSERT_EQ(hlv::testing::RunProgram({"convert", gif, "-coalesce", "PNG32:" + pattern}), 0);

  GifAnimation animation;
  ASSERT_TRUE(animation.Load(gif));
  ASSERT_EQ(animation.GetFrameCount(), 5u);
  Canvas* canvas = Canvas::CreateInstance(animation.GetSize(), &g_module);
  ASSERT_NE(canvas, nullptr);
  const int delays[] = {100, 100, 200, 100, 100};
  // Twice round: the loop starts again from a clear canvas.
  for (unsigned step = 0; step < 10; ++step) {
    const unsigned frame = step % 5;
    const std::int32_t delay = step == 0 ? animation.PaintFirstFrame(canvas) : animation.PaintNextFrame(canvas);
    EXPECT_EQ(delay, delays[frame]) << "frame " << frame;
    wxImage expected;
    ASSERT_TRUE(Helvar::UI::LoadImageQuietly(expected, PictureFolder::At("coalesced-" + std::to_string(frame) + ".png")));
    EXPECT_EQ(FirstDifference(canvas->GetBitmap().ToImage(), expected), "") << "frame " << frame << ", step " << step;
  }
  canvas->Release();
}

TEST(GifAnimation, OneFrameStaysAndBrokenFilesDoNotLoad) {
  GifAnimation one;
  ASSERT_TRUE(one.Load(PictureFolder::At("one.gif")));
  Canvas* canvas = Canvas::CreateInstance(one.GetSize(), &g_module);
  one.PaintFirstFrame(canvas);
  one.PaintNextFrame(canvas);
  EXPECT_EQ(one.GetIndex(), 0u);
  canvas->Release();

  for (const char* name : {"cut.gif", "png-named.gif", "text.png", "empty.jpg", "missing.gif"}) {
    GifAnimation broken;
    EXPECT_FALSE(broken.Load(PictureFolder::At(name))) << name;
  }
}

TEST(GifAnimation, DelaysOfNoneOrForeverShowForATenthOfASecond) {
  EXPECT_EQ(ShownDelay(0), 100);
  EXPECT_EQ(ShownDelay(-1), 100);
  EXPECT_EQ(ShownDelay(70), 70);
}

}  // namespace
