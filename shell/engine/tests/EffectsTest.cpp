// The effects on read-back frames: motion blur's history, anaglyph and
// side-by-side stereo with the software cursor, the analog filter's colour
// fringe and multi-sampled edges.
#include <cmath>

#include "shell/engine/math/EyeProjections.h"
#include "shell/engine/tests/FrameProbe.h"

namespace Helvar {
namespace UI {
namespace {

using testing::ChannelOn;
using testing::EngineTest;
using testing::MakeEngine;
using testing::MakePatch;
using testing::Measure;
using testing::Picture;
using testing::RenderAndRead;

constexpr std::uint32_t kWidth = 320, kHeight = 240;
constexpr std::uint32_t kBackground = 0xFF204060u;

// A shift of 0 picks blue, 8 green, 16 red and 24 alpha. The result is signed, so that differences
// and blends can be computed without wrapping.
int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Gives each test an engine of its own with a known size and background, so features changed in
// one test do not reach the next.
class EffectsTest : public EngineTest {
 protected:
  void SetUp() override {
    engine_ = MakeEngine(kWidth, kHeight);
    // A fatal failure here makes googletest skip the test body, which uses the pointer unchecked.
    ASSERT_NE(engine_, nullptr);
    engine_->SetBackgroundColor(kBackground);
  }

  // Reads the current features, changes some and writes all of them back, so that settings from
  // earlier calls in the same test survive.
  void Set(const std::function<void(RenderFeatures&)>& change) {
    RenderFeatures features = engine_->GetFeatures();
    change(features);
    engine_->SetFeatures(features);
  }

  RenderEngineGL* engine_ = nullptr;
};

TEST_F(EffectsTest, MotionBlurLaysThePreviousFrameOver) {
  const std::uint32_t colour = 0xFFE0C0A0u;
  // Indexed by the blur level; entry 0 only fills the place, since the loop starts at 1.
  const std::uint32_t levels[] = {0, 0x77, 0x99, 0xBB};
  for (std::uint8_t level = 1; level <= 3; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << int{level});
    Set([&](RenderFeatures& f) { f.motionBlur = level; });
    auto patch = MakePatch(*engine_, 30, 30, colour, {110, 90, 0});
    ASSERT_NE(patch, nullptr);
    const auto first = Measure(RenderAndRead(*engine_, {patch.get()}), [&](std::uint32_t p) { return p == colour; });
    ASSERT_GT(first.count, 100);
    // The middle of the patch, well away from its edges. The later move of 70 across and 40 down
    // exceeds the patch's 30, so the new position does not cover this point.
    const auto oldX = static_cast<std::uint32_t>(first.x), oldY = static_cast<std::uint32_t>(first.y);
    engine_->SetObjectPosition(patch.get(), {180, 130, 0});
    const Picture second = RenderAndRead(*engine_, {patch.get()});
    // Premultiplied source-over of the history in the level's colour.
    const int k = static_cast<int>(levels[level]);
    for (const int shift : {0, 8, 16, 24}) {
      // At level 1, k is 119. Red is 224 x 119 / 255 = 104 from the patch plus 32 x 136 / 255 = 17
      // from the background, so 121 is expected.
      const int expected = Channel(colour, shift) * k / 255 + Channel(kBackground, shift) * (255 - k) / 255;
      EXPECT_NEAR(Channel(second.At(oldX, oldY), shift), expected, 2) << "channel " << shift;
    }
    // An empty list runs no blur pass: no ghost, and the history stays.
    EXPECT_EQ(RenderAndRead(*engine_, {}).At(oldX, oldY), kBackground);
    // A resize starts from a cleared history.
    engine_->SetObjectPosition(patch.get(), {110, 90, 0});
    // Puts the patch back into the history at its old place; without this frame the check after
    // the resize would have no ghost to miss.
    RenderAndRead(*engine_, {patch.get()});
    ASSERT_TRUE(engine_->Resize(0, 0, kWidth + 2, kHeight));
    engine_->SetObjectPosition(patch.get(), {180, 130, 0});
    EXPECT_EQ(RenderAndRead(*engine_, {patch.get()}).At(oldX, oldY), kBackground);
    // Restores the size, so that the next level starts under the same conditions.
    ASSERT_TRUE(engine_->Resize(0, 0, kWidth, kHeight));
  }
}

TEST_F(EffectsTest, AnObjectInColourZeroChangesNoPixel) {
  const std::uint32_t colour = 0xFFE0C0A0u;
  auto patch = MakePatch(*engine_, 30, 30, colour, {110, 90, 0});
  // Larger than the other patch and enclosing it, so that a trace of it would show both on the
  // patch and around it.
  auto faded = MakePatch(*engine_, 60, 60, 0xFFFFFFFFu, {100, 80, 0});
  ASSERT_TRUE(patch && faded);
  engine_->SetObjectColor(faded.get(), 0);
  const Picture alone = RenderAndRead(*engine_, {patch.get()});
  const auto drawn = Measure(alone, [&](std::uint32_t p) { return p == colour; });
  ASSERT_GT(drawn.count, 100);
  // The faded object is listed before and after the visible one, which covers drawing beneath it
  // and over it. Whole frames are compared, so a single changed pixel fails.
  EXPECT_EQ(RenderAndRead(*engine_, {faded.get(), patch.get(), faded.get()}).pixels, alone.pixels);

  // With nothing left to draw the frame is the clear colour everywhere, not
  // the frame before it; the device keeps it, whatever colour comes next.
  engine_->SetObjectColor(patch.get(), 0);
  auto notBackground = [](std::uint32_t p) { return p != kBackground; };
  EXPECT_EQ(Measure(RenderAndRead(*engine_, {patch.get(), faded.get()}), notBackground).count, 0);
  engine_->SetBackgroundColor(0xFF000000u);
  // No render happens between the colour change and these calls, so both ways of fetching the
  // frame must still show the old background.
  for (const bool readBack : {true, false}) {
    const RenderFrame* frame = engine_->GetDC(readBack);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Measure(testing::Copy(*frame), notBackground).count, 0) << "read back " << readBack;
    // The pixels have been copied and measured by now; the frame is handed back before the next
    // GetDC.
    engine_->ReleaseDC(frame);
  }

  // Motion blur lays the last frame over whatever the list draws.
  engine_->SetBackgroundColor(kBackground);
  Set([](RenderFeatures& f) { f.motionBlur = 1; });
  // Two frames are needed: the first puts a white patch into the history, the second draws nothing
  // visible. Its list still holds the object, and so the blur pass runs, unlike with an empty
  // list.
  engine_->SetObjectColor(patch.get(), 0xFFFFFFFFu);
  RenderAndRead(*engine_, {patch.get()});
  engine_->SetObjectColor(patch.get(), 0);
  const Picture ghost = RenderAndRead(*engine_, {patch.get()});
  EXPECT_NE(ghost.At(static_cast<std::uint32_t>(drawn.x), static_cast<std::uint32_t>(drawn.y)), kBackground);
}

TEST_F(EffectsTest, AnaglyphTakesRedFromTheLeftEyeAndGreenBlueFromTheRight) {
  engine_->SetBackgroundColor(0xFF000000u);
  auto patch = MakePatch(*engine_, 60, 40, 0xFFFFFFFFu, {130, 100, 0});
  // Taken before stereo is switched on, as the position from which both eyes are measured.
  const auto mono = Measure(RenderAndRead(*engine_, {patch.get()}), ChannelOn(8));
  Set([](RenderFeatures& f) { f.stereoMode = 2; });
  const Picture picture = RenderAndRead(*engine_, {patch.get()});
  // The eyes write different channels of one picture, so measuring a single channel finds the
  // patch as one eye sees it.
  const auto red = Measure(picture, ChannelOn(16));
  const auto green = Measure(picture, ChannelOn(8));
  const auto blue = Measure(picture, ChannelOn(0));
  // With the middle bytes the left eye sees the scene moved right.
  EXPECT_GT(red.x - mono.x, 3.0);
  EXPECT_NEAR(red.x - mono.x, mono.x - green.x, 1.0) << "the eyes move apart evenly";
  EXPECT_NEAR(green.x, blue.x, 0.01);
  EXPECT_NEAR(red.y, mono.y, 0.5);
  // Allows 2 percent: a patch of 2400 pixels may gain or lose 48.
  EXPECT_NEAR(red.count, mono.count, mono.count / 50);
  // A pixel seen by the left eye alone is red alone.
  EXPECT_EQ(picture.At(red.right, static_cast<std::uint32_t>(red.y)), 0xFFFF0000u);
}

TEST_F(EffectsTest, SideBySideHalvesAndTheCursor) {
  // A grey picture behind, so that the letterbox's clear (0 with a
  // picture) differs from each eye's background.
  const std::vector<std::uint32_t> grey(16, 0xFF808080u), magenta(8 * 8, 0xFFFF00FFu);
  ASSERT_TRUE(engine_->SetBackground(grey.data(), 4, 4));
  ASSERT_TRUE(engine_->SetCursor(magenta.data(), 8, 8));
  engine_->cursorX = 100;
  engine_->cursorY = 30;
  auto patch = MakePatch(*engine_, 60, 40, 0xFFFFFFFFu, {130, 100, 0});
  const auto isWhite = [](std::uint32_t p) { return p == 0xFFFFFFFFu; };
  const auto isCursor = [](std::uint32_t p) { return p == 0xFFFF00FFu; };
  const Picture monoPicture = RenderAndRead(*engine_, {patch.get()});
  const auto mono = Measure(monoPicture, isWhite);
  EXPECT_EQ(Measure(monoPicture, isCursor).count, 0) << "no cursor in mono";
  // The cursor's middle in each eye's whole picture, shifted by the eye's
  // offset (the middle bytes: separation 3483 over distance 200).
  const double offset = EyeSeparation(128, 3456) / ZeroParallaxDistance(128);
  const int w = kWidth, h = kHeight;
  // The expected values below describe the modes: 0 keeps the middle half of each eye's picture at
  // full size, 1 squeezes the whole width into the half, and 2 halves both axes and leaves bands
  // above and below.
  for (const std::uint32_t side : {0u, 1u, 2u}) {
    Set([&](RenderFeatures& f) {
      f.stereoMode = 1;
      f.stereoSideMode = side;
    });
    const Picture picture = RenderAndRead(*engine_, {patch.get()});
    for (const bool left : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "side mode " << side << (left ? ", left" : ", right"));
      Picture half;
      half.width = w / 2;
      half.height = h;
      // Cuts one eye's half out of the frame, so that positions in it count from its own left
      // edge; the right half starts at column 160.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) half.pixels.push_back(picture.At(x + (left ? 0 : w - w / 2), y));
      const auto seen = Measure(half, isWhite);
      const auto cursor = Measure(half, isCursor);
      ASSERT_GT(seen.count, 0);
      ASSERT_GT(cursor.count, 0) << "one cursor in each half";
      // Subtracting 0.5 turns a position into a mean of pixel indices: 8 pixels centred on 100 are
      // 96 to 103, with mean 99.5. The left eye's offset of about 17.4 makes eyeX about 116.9.
      const double eyeX = 100 + (left ? offset : -offset) - 0.5, eyeY = 30 - 0.5;
      const double scale = side == 0 ? 1.0 : 0.5;
      // For the left eye, mode 0 loses the first 80 columns and expects about 36.9; the other
      // modes halve the position to about 58.5.
      const double expectedX = side == 0 ? eyeX - w / 4 : eyeX / 2;
      // In mode 2 the picture starts at row 60, so the cursor is expected at 60 + 29.5 / 2 =
      // 74.75.
      const double expectedY = side == 2 ? h / 4 + eyeY / 2 : eyeY;
      EXPECT_NEAR(cursor.x, expectedX, 1.0);
      EXPECT_NEAR(cursor.y, expectedY, 1.0);
      EXPECT_NEAR(seen.width(), mono.width() * scale, 1.5);
      const int seenHeight = seen.bottom - seen.top + 1, monoHeight = mono.bottom - mono.top + 1;
      EXPECT_NEAR(seenHeight, side == 2 ? monoHeight / 2.0 : monoHeight, 1.5);
      // Rows 0, 59, 180 and 239 are the outer and inner ends of the two bands in mode 2; in the
      // other modes they belong to the picture.
      for (const int y : {0, h / 4 - 1, h - h / 4, h - 1})
        EXPECT_EQ(half.At(1, y), side == 2 ? 0u : 0xFF808080u) << "row " << y;
      // Row 60 is the first one inside the bands, so it shows the grey picture in all three modes.
      EXPECT_EQ(half.At(1, h / 4), 0xFF808080u);
    }
  }
}

TEST_F(EffectsTest, AnalogFilterMovesRedAndBlueApart) {
  engine_->SetBackgroundColor(0xFF000000u);
  auto patch = MakePatch(*engine_, 60, 60, 0xFFFFFFFFu, {130, 90, 0});
  const Picture monoPicture = RenderAndRead(*engine_, {patch.get()});
  // Green is the reference because the filter leaves it in place.
  const auto mono = Measure(monoPicture, ChannelOn(8));
  // Red goes left and up, blue right and down, by the table's world units
  // (the patch's 60 show how many pixels one is at this size); level 4
  // moves them along the depth.
  const double unit = mono.width() / 60.0;
  // Offsets in world units, multiplied by `unit` before they are compared. Rows count downwards,
  // so a negative y means up.
  const struct {
    std::uint8_t level;
    double redX, redY, blueX, blueY;
  } cases[] = {{1, -0.5, -0.5, 0.5, 0.8}, {2, -1, -1, 1, 1.5}, {3, -1.5, -1.5, 1.5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << int{c.level});
    Set([&](RenderFeatures& f) { f.analogFilter = c.level; });
    const Picture picture = RenderAndRead(*engine_, {patch.get()});
    const auto red = Measure(picture, ChannelOn(16));
    const auto green = Measure(picture, ChannelOn(8));
    const auto blue = Measure(picture, ChannelOn(0));
    EXPECT_EQ(green.count, mono.count) << "green stays put";
    EXPECT_NEAR(red.x - mono.x, c.redX * unit, 0.6);
    EXPECT_NEAR(red.y - mono.y, c.redY * unit, 0.6);
    EXPECT_NEAR(blue.x - mono.x, c.blueX * unit, 0.6);
    EXPECT_NEAR(blue.y - mono.y, c.blueY * unit, 0.6);
    // The tolerance of 0.6 alone would let level 1 pass without any shift if a unit were one
    // pixel, since its x offsets are only 0.5. The order of the two channels rules that out.
    EXPECT_LT(red.x, blue.x);
    EXPECT_LT(red.y, blue.y);
  }
  // A shift along the depth shows as a change of size, so widths are compared here instead of
  // positions.
  Set([](RenderFeatures& f) { f.analogFilter = 4; });
  const Picture deep = RenderAndRead(*engine_, {patch.get()});
  const auto red = Measure(deep, ChannelOn(16)), blue = Measure(deep, ChannelOn(0));
  EXPECT_LT(red.width(), mono.width()) << "red lies further away";
  EXPECT_GT(blue.width(), mono.width()) << "blue lies nearer";
}

TEST_F(EffectsTest, MultiSamplingSoftensEdges) {
  engine_->SetBackgroundColor(0xFF000000u);
  // Turned by 0.35 radians, about 20 degrees, so that its edges cut across pixels; upright edges
  // could fall between them.
  auto patch = MakePatch(*engine_, 80, 80, 0xFFFFFFFFu, {120, 80, 0}, {0, 0, 0.35f});
  // Green strictly between 24 and 232 counts as partly covered, which leaves out pixels that are
  // almost black or almost white.
  const auto partial = [](std::uint32_t p) {
    const int g = Channel(p, 8);
    return g > 24 && g < 232;
  };
  const long hard = Measure(RenderAndRead(*engine_, {patch.get()}), partial).count;
  EXPECT_EQ(hard, 0) << "a single sample covers a pixel wholly or not at all";
  Set([](RenderFeatures& f) { f.multiSampling = 4; });
  // Stops here if the engine did not take up 4 samples, as the count of softened pixels would then
  // mean nothing.
  ASSERT_EQ(engine_->samples(), 4u);
  EXPECT_GT(Measure(RenderAndRead(*engine_, {patch.get()}), partial).count, 100) << "edge pixels partly covered";
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
