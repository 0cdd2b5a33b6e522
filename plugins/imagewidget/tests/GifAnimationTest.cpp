// Animated GIFs painted frame by frame: each frame on the canvas equals the
// fully composed frame ImageMagick's -coalesce makes, whatever the frames'
// offsets and disposals; delays of none or "forever" show for 100 ms; hostile GIFs are
// refused with one warning line naming the file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/image.h>

#include "helvar/Log.h"
#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/Canvas.h"
#include "platform/images/tests/GifBytes.h"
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

TEST(GifAnimation, HostileGifsAreRefusedWithOneWarningLineNamingTheFile) {
  using namespace hlv::testing;
  const std::string header = GifHeader(16, 16, 4);
  std::string frames = header;
  for (int i = 0; i < 8; ++i) frames += GifFrame(0, 0, 16, 16, i % 4);
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"cut in the data.gif", frames.substr(0, frames.size() - 30)},
      {"code size 12.gif", header + GifDescriptor(0, 0, 2, 2) + GifData(12, {4096, 1, 8193}) + ";"},
      {"code past the table.gif", header + GifDescriptor(0, 0, 2, 2) + GifData(2, {4, 0, 7, 1, 5}) + ";"},
      {"frame larger than the screen.gif", header + GifFrame(0, 0, 17, 16, 1) + ";"},
      {"zero frames.gif", header + GifControl(10, 1, -1) + ";"},
      // A pixel on a screen of a gigabyte: nothing would be seen of it.
      {"screen larger than an animation.gif", GifHeader(16384, 16384, 4) + GifFrame(0, 0, 1, 1, 1) + ";"},
      // Refused from the header by the size guard, before any decoding.
      {"huge frame.gif", GifHeader(20000, 20000, 4) + GifDescriptor(0, 0, 20000, 20000) + GifData(2, {4, 5}) + ";"},
  };
  Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::VERBOSE);
  for (const Row& row : rows) {
    const std::string path = PictureFolder::At(row.name);
    std::ofstream(path, std::ios::binary) << row.bytes;
    GifAnimation animation;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(animation.Load(path)) << row.name;
    std::istringstream output(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << row.name;
    EXPECT_NE(lines[0].find("[W]"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    EXPECT_EQ(animation.GetFrameCount(), 0u);
  }
  Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::ERROR);

  // A frame placed outside the screen loads and paints nothing.
  const std::string outside = PictureFolder::At("outside.gif");
  std::ofstream(outside, std::ios::binary) << header + GifFrame(60000, 60000, 16, 16, 3) + GifFrame(8, 8, 16, 16, 3) + ";";
  GifAnimation animation;
  ASSERT_TRUE(animation.Load(outside));
  Canvas* canvas = Canvas::CreateInstance(animation.GetSize(), &g_module);
  ASSERT_NE(canvas, nullptr);
  animation.PaintFirstFrame(canvas);
  const wxImage first = canvas->GetBitmap().ToImage();
  EXPECT_EQ(first.GetAlpha(0, 0), 0);
  EXPECT_EQ(first.GetAlpha(15, 15), 0);
  // The second frame is clipped at the screen's edge.
  animation.PaintNextFrame(canvas);
  const wxImage second = canvas->GetBitmap().ToImage();
  EXPECT_EQ(second.GetAlpha(7, 7), 0);
  EXPECT_EQ(second.GetAlpha(15, 15), 255);
  EXPECT_EQ(second.GetRed(15, 15), 255);
  canvas->Release();
}

// A 1200 x 1200 GIF looping at 10 ms frames of `frames` greys, its path.
std::string LoopingGif(const std::string& name, int frames) {
  using namespace hlv::testing;
  std::string bytes = GifHeader(1200, 1200, 16);
  for (int i = 0; i < frames; ++i) bytes += GifControl(1, 0, -1) + GifFrame(0, 0, 1200, 1200, i % 16);
  const std::string path = PictureFolder::At(name);
  std::ofstream(path, std::ios::binary) << bytes + ";";
  return path;
}

// The frames' lines only: the test's own log level is an error's.
std::vector<std::string> WarningsOfLoad(GifAnimation& animation, const std::string& path,
                                        const Helvar::UI::Size& bound = Helvar::UI::Size{0, 0}) {
  Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::VERBOSE);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(animation.Load(path, bound)) << path;
  std::istringstream output(testing::internal::GetCapturedStdout());
  Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::ERROR);
  std::vector<std::string> lines;
  for (std::string line; std::getline(output, line);) lines.push_back(line);
  return lines;
}

// Playing shows frames composed once at load: the second time round, each
// frame on the canvas is the very bitmap of the first, nothing composed
// again, and no warning is given.
TEST(GifAnimation, LoopingFramesAreComposedOnceAndKept) {
  ASSERT_FALSE(PictureFolder::Get().empty());
  GifAnimation animation;
  EXPECT_TRUE(WarningsOfLoad(animation, LoopingGif("loop.gif", 4)).empty());
  ASSERT_EQ(animation.GetFrameCount(), 4u);
  EXPECT_EQ(animation.GetSize(), (Helvar::UI::Size{1200, 1200}));
  Canvas* canvas = Canvas::CreateInstance(animation.GetSize(), &g_module);
  ASSERT_NE(canvas, nullptr);
  std::vector<Helvar::UI::Bitmap> shown;
  for (unsigned step = 0; step < 8; ++step) {
    const std::int32_t delay = step == 0 ? animation.PaintFirstFrame(canvas) : animation.PaintNextFrame(canvas);
    EXPECT_EQ(delay, 10);
    if (step < 4) {
      shown.push_back(canvas->GetBitmap());
      // Frame i is grey i all over.
      EXPECT_EQ(shown.back().ToImage().GetRed(600, 600), step * 255 / 15) << step;
    } else {
      EXPECT_TRUE(canvas->GetBitmap().SharesWith(shown[step % 4])) << "frame " << step % 4 << " composed again";
    }
  }
  canvas->Release();
}

// Frames that would take more than the animation's budget leave the first
// frame alone, with one warning naming the file; a bound reduces the frames
// with the animation's ratio kept.
TEST(GifAnimation, FramesOverTheBudgetShowTheFirstAndABoundReducesThem) {
  ASSERT_FALSE(PictureFolder::Get().empty());
  const std::string many = LoopingGif("many frames.gif", 13);
  ASSERT_GT(13 * 1200 * 1200 * 4LL, kKeptFramesBytes);
  GifAnimation first;
  const std::vector<std::string> lines = WarningsOfLoad(first, many);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[W]"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(many), std::string::npos) << lines[0];
  EXPECT_EQ(first.GetFrameCount(), 1u);
  EXPECT_EQ(first.GetSize(), (Helvar::UI::Size{1200, 1200}));

  // Reduced to fit 600 x 300, all thirteen fit the budget.
  GifAnimation reduced;
  EXPECT_TRUE(WarningsOfLoad(reduced, many, Helvar::UI::Size{600, 300}).empty());
  EXPECT_EQ(reduced.GetFrameCount(), 13u);
  EXPECT_EQ(reduced.GetSize(), (Helvar::UI::Size{300, 300}));
  Canvas* canvas = Canvas::CreateInstance(reduced.GetSize(), &g_module);
  ASSERT_NE(canvas, nullptr);
  reduced.PaintFirstFrame(canvas);
  reduced.PaintNextFrame(canvas);
  EXPECT_EQ(canvas->GetBitmap().GetSize(), (Helvar::UI::Size{300, 300}));
  EXPECT_EQ(canvas->GetBitmap().ToImage().GetRed(150, 150), 255 / 15);
  canvas->Release();
}

TEST(GifAnimation, DelaysOfNoneOrForeverShowForATenthOfASecond) {
  EXPECT_EQ(ShownDelay(0), 100);
  EXPECT_EQ(ShownDelay(-1), 100);
  EXPECT_EQ(ShownDelay(70), 70);
}

}  // namespace
