// The overlay on a private 1920 x 1080 display with a window manager and a
// compositor: where each kind lands (xwininfo), its sound, the pop-in and
// pop-out on a hand-driven clock, a second kind during the pop-in, the hide
// timer, and clicks passing through to the window below.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "shell/overlay/OverlayAnimate.h"
#include "shell/overlay/StaticObject.h"
#include "shell/popups/tests/PopupFixture.h"

namespace Helvar {
namespace UI {
namespace {

using hlv::platform::testing::RunProgram;
using test::g_clock;
using test::PumpUntil;
using test::XWindowInfo;

constexpr std::uint32_t SPLASH_RGB = 0x3070B0, WARNING_RGB = 0xC08020, NOTICE_RGB = 0x20A060;

// The overlay is made at its first use, so a test can replace or remove picture files before they
// are loaded. TearDown destroys it before the base fixture ends.
class OverlayTest : public test::PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // The pointer rests on the one display.
    RunProgram({"xdotool", "mousemove", "5", "5"});
    WritePicture("Images/etc/welcome.png", 400, 200, SPLASH_RGB);
    WritePicture("Images/etc/immortal.png", 400, 200, WARNING_RGB);
    WritePicture("Images/etc/immortal_change.png", 400, 200, NOTICE_RGB);
  }
  void TearDown() override {
    if (overlay_) overlay_->Destroy();
    PopupFixture::TearDown();
  }
  StaticObject& overlay() {
    if (!overlay_) overlay_ = new StaticObject(nullptr);
    return *overlay_;
  }
  Window& window() { return *overlay().GetWindow(); }
  const Vector3T<float>& Scale() { return window().GetScale(); }

  StaticObject* overlay_ = nullptr;
};

// A warning or notice has its centre a quarter down the display: y = 1080 / 4 - 200 / 2 = 170.
// Each row ends with the overlay hidden, because a kind shown over another would skip the pop-in.
TEST_F(OverlayTest, EachKindLandsOnTheDisplayWithItsSound) {
  const struct {
    std::int32_t kind;
    int x, y;
    SOUND::TYPE sound;
  } rows[] = {{StaticObject::SPLASH, 760, 260, SOUND::WelcomePopup},
              {StaticObject::WARNING, 760, 170, SOUND::WarnPopup},
              {StaticObject::INFORMING, 760, 170, SOUND::SystemNotify}};
  for (const auto& row : rows) {
    g_clock = 1000;
    sounds.played.clear();
    ASSERT_TRUE(overlay().Show(row.kind)) << "kind " << row.kind;
    EXPECT_EQ(sounds.played, std::vector<SOUND::TYPE>{row.sound}) << "kind " << row.kind;
    test::XGeometry g;
    EXPECT_TRUE(PumpUntil([&] {
      g = XWindowInfo(window());
      return g.x == row.x && g.y == row.y && g.width == 400 && g.height == 200;
    })) << "kind " << row.kind << ": " << g.width << " x " << g.height << " at (" << g.x << ", " << g.y << ")";
    At(300);
    overlay().Notify();
    // The pop-out began at 300 and takes 300 ms, so it is long over.
    At(1000);
    EXPECT_FALSE(window().IsShown()) << "kind " << row.kind;
  }
}

TEST_F(OverlayTest, ZeroAndFourAreNoKinds) {
  for (std::int32_t kind : {0, 4, -1}) EXPECT_FALSE(overlay().Show(kind)) << "kind " << kind;
  EXPECT_FALSE(window().IsShown());
  EXPECT_TRUE(sounds.played.empty());
  EXPECT_FALSE(overlay().IsRunning()) << "no hide timer";
  // A valid kind is refused too once the folder is empty.
  SetProgramFolderForTesting(wxString());
  EXPECT_FALSE(overlay().Show(StaticObject::SPLASH)) << "no program folder";
}

// The first show succeeds without its picture. The second is of the same kind, so only the failed
// load makes Show read the file again; the new size of 300 x 100 proves that it did.
TEST_F(OverlayTest, AMissingPictureIsTriedAgain) {
  std::filesystem::remove(program_.path() + "/Images/etc/immortal.png");
  ASSERT_TRUE(overlay().Show(StaticObject::WARNING));
  Size size;
  window().GetSize(size);
  EXPECT_LT(size.width, 400);
  WritePicture("Images/etc/immortal.png", 300, 100, WARNING_RGB);
  ASSERT_TRUE(overlay().Show(StaticObject::WARNING));
  window().GetSize(size);
  EXPECT_EQ(size.width, 300);
  EXPECT_EQ(size.height, 100);
}

// Follows three overlapping steps of the pop-in: alpha over 250 ms, width over the first 100 and
// height from 100 to 300. The pop-out then runs on a clock set back to 1000, from which the times
// given to At count.
TEST_F(OverlayTest, WarningPopsInAndOutOnTheCurve) {
  ASSERT_TRUE(overlay().Show(StaticObject::WARNING));
  EXPECT_TRUE(window().IsShown());
  EXPECT_EQ(window().GetAlpha(), 0);
  EXPECT_FLOAT_EQ(Scale().x, 0.1f);
  // Curve(0.02) with u = 0.98: 1 - 3.7648 + 2.8812 = 0.1164.
  EXPECT_NEAR(Scale().y, 0.1164f, 1e-4f);
  At(50);
  EXPECT_EQ(window().GetAlpha(), 51);  // 50 x 255 / 250
  // Half the time covers three quarters of the way, so the width is eased and not linear: 0.1 +
  // 0.675 = 0.775.
  EXPECT_FLOAT_EQ(Scale().x, 0.1f + 0.9f * 0.75f);
  At(100);
  EXPECT_FLOAT_EQ(Scale().x, 1.0f);
  // p = 0.02 + 0.98 x 50 / 200 = 0.265
  At(150);
  EXPECT_NEAR(Scale().y, OverlayAnimate::Curve(0.265f), 1e-5f);
  // p = 0.51: the overshoot.
  At(200);
  // p = 0.02 + 0.98 x 100 / 200 = 0.51, so u = 0.49 and the scale is 1 - 0.4706 + 0.7203 = 1.2497,
  // inside the tolerance.
  EXPECT_NEAR(Scale().y, 1.2496f, 1e-3f);
  At(300);
  EXPECT_FLOAT_EQ(Scale().y, 1.0f);
  EXPECT_EQ(window().GetAlpha(), 255);
  EXPECT_EQ(overlay().GetState(), StaticObject::IDLE);

  // The hide timer's tick: the pop-out from the driven clock's now.
  g_clock = 1000;
  overlay().Notify();
  EXPECT_EQ(overlay().GetState(), StaticObject::HIDING);
  At(100);
  EXPECT_EQ(window().GetAlpha(), 170);  // 255 - 100 x 255 / 300
  // p runs back from 1 to 0.02 and is 1 - 0.98 x 100 / 200 = 0.51 at half time, so the pop-out
  // passes through the overshoot as well.
  EXPECT_NEAR(Scale().y, OverlayAnimate::Curve(0.51f), 1e-5f);
  EXPECT_FLOAT_EQ(Scale().x, 1.0f);
  At(250);
  // The width's step starts at 200 and is half done at 250, which with the same easing leaves 1 -
  // 0.675 = 0.325.
  EXPECT_FLOAT_EQ(Scale().x, 1.0f - 0.9f * 0.75f);
  // A tick during the pop-out changes nothing.
  overlay().Notify();
  EXPECT_EQ(overlay().GetState(), StaticObject::HIDING);
  EXPECT_FLOAT_EQ(Scale().x, 1.0f - 0.9f * 0.75f);
  At(260);
  EXPECT_EQ(window().GetAlpha(), 34);  // 255 - 260 x 255 / 300, truncated
  At(300);
  EXPECT_FALSE(window().IsShown());
  EXPECT_EQ(overlay().GetState(), StaticObject::IDLE);
  EXPECT_FALSE(overlay().IsRunning()) << "the hide timer stops once the overlay is gone";
}

TEST_F(OverlayTest, SplashStretchesOutAndBackFullHeight) {
  // A warning's pop-out leaves the window flattened; the splash after it
  // stands at full height.
  ASSERT_TRUE(overlay().Show(StaticObject::WARNING));
  At(300);
  overlay().Notify();
  // The pop-out started at 300 and needs 300 ms, so this is its very end.
  At(600);
  ASSERT_FALSE(window().IsShown());
  // Set back so that the times below count from the splash's show.
  g_clock = 1000;
  ASSERT_TRUE(overlay().Show(StaticObject::SPLASH));
  EXPECT_FLOAT_EQ(Scale().y, 1.0f);
  EXPECT_FLOAT_EQ(Scale().x, 0.1f);
  At(100);
  EXPECT_FLOAT_EQ(Scale().x, 0.1f + 0.9f * 0.75f);
  At(200);
  EXPECT_FLOAT_EQ(Scale().x, 1.0f);
  // 200 x 255 / 250 = 204: the fade outlasts the width's 200 ms.
  EXPECT_EQ(window().GetAlpha(), 204);
  At(250);
  EXPECT_EQ(window().GetAlpha(), 255);
  EXPECT_EQ(overlay().GetInterval(), 4000);
  EXPECT_TRUE(overlay().IsRunning());

  g_clock = 1000;
  overlay().Notify();
  At(150);
  // Unlike a warning's, the splash's width closes over the whole 300 ms, so it is half done at
  // 150, while the height stays untouched.
  EXPECT_FLOAT_EQ(Scale().x, 1.0f - 0.9f * 0.75f);
  EXPECT_FLOAT_EQ(Scale().y, 1.0f);
  At(300);
  EXPECT_FALSE(window().IsShown());
}

TEST_F(OverlayTest, ContentIsThePicture) {
  ASSERT_TRUE(overlay().Show(StaticObject::INFORMING));
  Canvas* canvas = Canvas::CreateInstance(Size{400, 200}, &HLV_MODULE);
  // Draws the content view straight into a canvas, apart from the window's alpha and scale. The
  // second pixel is the far corner, so the picture must cover the whole area.
  window().GetContentView()->Draw(canvas, Rect{0, 0, 400, 200}, true);
  EXPECT_EQ(PixelOf(canvas->GetBitmap(), 200, 100), 0xFF000000u | NOTICE_RGB);
  EXPECT_EQ(PixelOf(canvas->GetBitmap(), 399, 199), 0xFF000000u | NOTICE_RGB);
  canvas->Release();
}

TEST_F(OverlayTest, WarningDuringTheSplashStaysUpAndHidesTwoSecondsLater) {
  // Half the splash's size, so the size check further down shows that the window took on the new
  // picture. The overlay does not exist yet and so cannot have loaded the old file.
  WritePicture("Images/etc/immortal.png", 200, 100, WARNING_RGB);
  // The pop-in on the driven clock (on a loaded machine the real one may
  // finish it before the test looks), the hide timer on the real one.
  g_clock = 1000;
  ASSERT_TRUE(overlay().Show(StaticObject::SPLASH));
  // The alpha is about 100 x 255 / 250 = 102 here, well between the two limits.
  At(100);
  ASSERT_GT(window().GetAlpha(), 0);
  ASSERT_LT(window().GetAlpha(), 255) << "still popping in";
  UseRealClock();
  // Taken before the call, so the time measured from here cannot come out shorter than the timer's
  // own 2000 ms.
  const auto call = std::chrono::steady_clock::now();
  ASSERT_TRUE(overlay().Show(StaticObject::WARNING));
  EXPECT_EQ(window().GetAlpha(), 255);
  EXPECT_FLOAT_EQ(Scale().x, 1.0f);
  EXPECT_FLOAT_EQ(Scale().y, 1.0f);
  EXPECT_EQ(overlay().GetCurrentType(), StaticObject::WARNING);
  Size size;
  window().GetSize(size);
  EXPECT_EQ(size.width, 200);
  EXPECT_EQ(size.height, 100);
  EXPECT_EQ(sounds.played, (std::vector<SOUND::TYPE>{SOUND::WelcomePopup, SOUND::WarnPopup}));
  // Stays up, untouched by the splash's old pop-in.
  ASSERT_TRUE(PumpUntil([&] { return overlay().GetState() == StaticObject::HIDING || !window().IsShown(); }, 30));
  const auto hiding = std::chrono::steady_clock::now();
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(hiding - call).count(), 2000);
  EXPECT_TRUE(PumpUntil([&] { return !window().IsShown(); }, 30));
  EXPECT_TRUE(PumpUntil([&] { return !overlay().IsRunning(); }, 30)) << "the hide timer stopped";
}

TEST_F(OverlayTest, ClicksPassToTheWindowBelow) {
  using namespace hlv::platform::testing;
  // Toolkit windows delete themselves after Destroy.
  auto& below = *new RecordingFrame("below");
  // Covers x 700 to 1220 and y 200 to 520, all round the splash at 760 to 1160 and 260 to 460. The
  // click at (960, 360) is the centre of both.
  ShowAt(below, Picture(520, 320, 0xFF203040), 700, 200);
  UseRealClock();
  ASSERT_TRUE(overlay().Show(StaticObject::SPLASH));
  // Waits until the splash is in place and opaque; an earlier click could reach the frame simply
  // because nothing lay over it yet.
  ASSERT_TRUE(PumpUntil([&] { return XWindowInfo(window()).x == 760 && window().GetAlpha() == 255; }));
  const auto clicks = [&] {
    int count = 0;
    for (const Message& m : below.messages) count += m.id == hlv::platform::msg::kLButtonDown;
    return count;
  };
  RunProgram({"xdotool", "mousemove", "960", "360", "click", "1"});
  EXPECT_TRUE(PumpUntil([&] { return clicks() == 1; })) << "the click reached the window below";
  below.Destroy();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
