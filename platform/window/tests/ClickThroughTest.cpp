// Clicks on pixels a layered window does not show reach the window below;
// a click-through window lets every click pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompositorAnnouncement.h"
#include "XSession.h"

namespace hlv::platform::testing {
namespace {

constexpr int kFrontX = 150, kFrontY = 520;

// Which of the two windows got the left click at a screen point.
class ClickThroughTest : public ::testing::Test {
 protected:
  void SetUp() override {
    composited_ = ExpectCompositor();
    ShowAt(back_, Picture(200, 100, 0xFF203040), 100, 500);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x) picture_.At(x, y) = x < 30 ? 0u : x < 60 ? 0x64281E14u : 0xFFA05030u;
    ShowAt(front_, picture_, kFrontX, kFrontY);
  }
  void TearDown() override {
    front_.Destroy();
    back_.Destroy();
    Settle();
  }

  const char* ClickedAt(int x, int y) {
    back_.messages.clear();
    front_.messages.clear();
    EXPECT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}), 0);
    Settle();
    bool back = Clicked(back_), front = Clicked(front_);
    return back && !front ? "below" : front && !back ? "layered" : "neither or both";
  }
  static bool Clicked(const RecordingFrame& frame) {
    int downs = 0, ups = 0;
    for (const Message& m : frame.messages) {
      downs += m.id == msg::kLButtonDown;
      ups += m.id == msg::kLButtonUp;
    }
    return downs == 1 && ups == 1;
  }

  bool composited_ = false;
  // Columns 0-29 transparent, 30-59 faint (alpha 100), 60-99 opaque.
  Picture picture_{100, 60};
  // Toolkit windows delete themselves after Destroy.
  RecordingFrame& back_ = *new RecordingFrame("below");
  RecordingFrame& front_ = *new RecordingFrame("layered");
};

TEST_F(ClickThroughTest, ClicksFollowTheShownPixels) {
  EXPECT_STREQ(ClickedAt(kFrontX + 10, kFrontY + 30), "below");
  EXPECT_STREQ(ClickedAt(kFrontX + 80, kFrontY + 30), "layered");
  // A faint pixel is shown, and clickable, only under a compositor.
  EXPECT_STREQ(ClickedAt(kFrontX + 45, kFrontY + 30), composited_ ? "layered" : "below");
}

TEST_F(ClickThroughTest, ClickThroughLetsEveryClickPass) {
  front_.SetClickThrough(true);
  EXPECT_STREQ(ClickedAt(kFrontX + 80, kFrontY + 30), "below");
  // A new picture keeps the setting.
  front_.Push(Picture(100, 60, 0xFFFFFFFF).View(), wxPoint(kFrontX, kFrontY), 255);
  EXPECT_STREQ(ClickedAt(kFrontX + 20, kFrontY + 30), "below");
  front_.SetClickThrough(false);
  EXPECT_STREQ(ClickedAt(kFrontX + 20, kFrontY + 30), "layered");
}

TEST_F(ClickThroughTest, AWindowMadeAgainForANewCompositorStillLetsClicksPass) {
  // Hidden while a compositor starts, the window is made again with the
  // 32-bit visual at its next show.
  if (composited_) GTEST_SKIP() << "needs a display without compositor";
  front_.SetClickThrough(true);
  front_.Show(false);
  CompositorAnnouncement compositor;
  ASSERT_TRUE(compositor.ok());
  ASSERT_TRUE(ToolkitSeesCompositor(true));
  ShowViewable(front_);
  ASSERT_EQ(front_.surface_mode(), SurfaceMode::kComposited);
  EXPECT_STREQ(ClickedAt(kFrontX + 80, kFrontY + 30), "below");
}

TEST_F(ClickThroughTest, ClicksFollowThePixelsAtTheWindowsOpacity) {
  // A pixel takes the click where its alpha with the opacity folded in
  // reaches 1 under a compositor, 128 without one. Each row changes the
  // opacity alone: no pixel is sent again. The columns take turns, so that
  // no two clicks make a double click.
  constexpr int kFaint = kFrontX + 45, kOpaque = kFrontX + 80;
  const struct {
    std::uint8_t opacity;
    int x;
    const char* composited;
    const char* shaped;
  } rows[] = {
      {0, kOpaque, "below", "below"},      {1, kFaint, "below", "below"},  {1, kOpaque, "layered", "below"},
      {2, kFaint, "layered", "below"},     {127, kOpaque, "layered", "below"}, {255, kFaint, "layered", "below"},
      {128, kOpaque, "layered", "layered"},
  };
  for (const auto& row : rows) {
    front_.Push(picture_.View(), wxPoint(kFrontX, kFrontY), row.opacity, RowRange{0, 0});
    EXPECT_STREQ(ClickedAt(row.x, kFrontY + 30), composited_ ? row.composited : row.shaped)
        << "opacity " << int{row.opacity} << " at column " << row.x - kFrontX;
  }
}

TEST_F(ClickThroughTest, APictureOfOneColourTakesTheClicksItsPixelsWould) {
  // One row repeated (a compositor's server fills it in): the whole window
  // or none of it takes input, as its pixels would, at each opacity.
  constexpr std::uint32_t kFaintColour = 0x64281E14u, kOpaqueColour = 0xFFA05030u;
  constexpr int kLeft = kFrontX + 20, kRight = kFrontX + 70;
  const struct {
    std::uint32_t colour;
    std::uint8_t opacity;
    int x;
    const char* composited;
    const char* shaped;
  } rows[] = {
      {kFaintColour, 255, kLeft, "layered", "below"}, {kFaintColour, 1, kRight, "below", "below"},
      {kFaintColour, 2, kLeft, "layered", "below"},   {kOpaqueColour, 128, kRight, "layered", "layered"},
      {kOpaqueColour, 0, kLeft, "below", "below"},    {kOpaqueColour, 255, kRight, "layered", "layered"},
  };
  std::uint32_t shown = 0;
  for (const auto& row : rows) {
    const Picture one_row(100, 1, row.colour);
    // A new opacity alone sends no pixels.
    const RowRange changed = row.colour == shown ? RowRange{0, 0} : RowRange{0, 60};
    front_.Push(PixelView{one_row.pixels.data(), 100, 60, 0}, wxPoint(kFrontX, kFrontY), row.opacity, changed);
    shown = row.colour;
    EXPECT_STREQ(ClickedAt(row.x, kFrontY + 30), composited_ ? row.composited : row.shaped)
        << "colour " << std::hex << row.colour << std::dec << " opacity " << int{row.opacity};
  }
}

}  // namespace
}  // namespace hlv::platform::testing
