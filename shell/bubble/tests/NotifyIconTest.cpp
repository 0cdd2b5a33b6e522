// The notification bubble on a private 1920 x 1080 display with a window
// manager and a compositor: its nine places, the queue with its clicks and
// removals (plug-ins acting from inside OnClick included), the breathing on
// a hand-driven clock with the mouse on and off it, and the clean-up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "helvar/INotification.h"
#include "helvar/Log.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/NotifyIcon.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "shell/popups/tests/PopupFixture.h"

namespace Helvar {
namespace UI {
namespace {

using hlv::platform::testing::RunProgram;
using test::g_clock;
using test::PumpUntil;
using test::XWindowInfo;

// A plug-in's notification: writes its name as the tool tip and its own
// icon, answers clicks with `answer` after running `onClick`.
class FakeNotification final : public INotification {
 public:
  // The log is shared by reference, so that its entries give the order of calls across several
  // notifications.
  FakeNotification(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IUnknown*>(this)},
                                  {HLV_ID_INotification, static_cast<INotification*>(this)}});
  }
  // Only counts: the fixture owns the objects, so reaching zero deletes nothing and the tests can
  // read refs at any time.
  std::uint32_t AddRef() override { return ++refs; }
  std::uint32_t Release() override { return --refs; }
  HLVRESULT OnShow(Window* bubble, wxString* text, Bitmap* iconOut) override {
    log_.push_back("show " + name_);
    EXPECT_NE(bubble, nullptr);
    // DoShow passes a fresh string each time, so no text from an earlier notification may be in
    // it.
    EXPECT_TRUE(text->empty());
    *text = name_;
    // Without an icon of its own it leaves iconOut untouched, which is how the bubble comes to
    // keep the last one.
    if (icon.IsOk()) *iconOut = icon;
    return S_OK;
  }
  HLVRESULT OnClick() override {
    log_.push_back("click " + name_);
    if (onClick) onClick();
    return answer;
  }

  // Starts at the test's own reference; a queued notification stands at 2.
  std::uint32_t refs = 1;
  HLVRESULT answer = S_OK;
  std::function<void()> onClick;
  Bitmap icon;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class BubbleTest : public test::PopupFixture {
 protected:
  // The background is written before any test can queue something, because the bubble loads it
  // only once, at its first show. At 56 x 56 it gives the window the size that the expected
  // coordinates count on.
  void SetUp() override {
    PopupFixture::SetUp();
    WritePicture("Images/background/notify.png", 56, 56, 0x305070);
    ASSERT_TRUE(NotifyIcon::Initial());
  }
  void TearDown() override {
    // Cleanup comes before the count below, so a test may end with notifications still queued: the
    // destructor gives those references back.
    NotifyIcon::Cleanup();
    PopupFixture::TearDown();
    for (FakeNotification* n : {&a_, &b_, &c_}) EXPECT_EQ(n->refs, 1u) << "every queued reference given back";
  }
  NotifyIcon& bubble() { return *NotifyIcon::GetInstance(); }
  Window& window() { return *bubble().GetWindow(); }
  // An event of `type` at the bubble's centre, sent to its content view.
  void Mouse(std::int32_t type) {
    MouseEvent event(type, window().GetContentView(), Point{28, 28});
    window().GetContentView()->ProcessEvent(event);
  }
  // The press only plays the sound; the release is what reaches OnClick.
  void ClickUp() {
    Mouse(513);
    Mouse(514);
  }

  std::vector<std::string> log_;
  FakeNotification a_{"a", log_}, b_{"b", log_}, c_{"c", log_};
};

// The columns lie at 384, 960 and 1536 and the rows at 270, 540 and 810; taking off half the
// bubble, 28, gives the corners in the table. 9 and -1 are out of range and must match position 6.
TEST(BubblePlacementTest, NinePlacesOnTheScreen) {
  const Rect screen{0, 0, 1920, 1080};
  const Size bubble{56, 56};
  const struct {
    std::int32_t position;
    Point topLeft;
  } rows[] = {{8, {1508, 782}}, {0, {356, 242}}, {4, {932, 512}}, {9, {356, 782}}, {1, {932, 242}},
              {2, {1508, 242}}, {3, {356, 512}}, {5, {1508, 512}}, {6, {356, 782}}, {7, {932, 782}},
              {-1, {356, 782}}};
  for (const auto& row : rows) {
    const Point at = NotifyIcon::GetIconPosition(row.position, screen, bubble);
    EXPECT_EQ(at.x, row.topLeft.x) << "position " << row.position;
    EXPECT_EQ(at.y, row.topLeft.y) << "position " << row.position;
  }
  // The grid point itself, on a monitor that does not start at the origin.
  const Point point = NotifyIcon::GetIconPosition(2, Rect{1920, 100, 1280, 1024}, Size{0, 0});
  // A window of no size leaves the point uncorrected: 1280 / 5 = 256 in from the right edge and
  // 1024 / 4 = 256 down, both counted from the monitor's own origin.
  EXPECT_EQ(point.x, 1920 + 1280 - 256);
  EXPECT_EQ(point.y, 100 + 256);
}

TEST_F(BubbleTest, ShownWhereThePositionSays) {
  ASSERT_TRUE(bubble().Queue(&a_));
  for (const auto& row : {std::make_pair(8, Point{1508, 782}), std::make_pair(0, Point{356, 242}),
                          std::make_pair(4, Point{932, 512}), std::make_pair(9, Point{356, 782})}) {
    bubble().SetPosition(row.first);
    test::XGeometry g;
    // The window manager carries out moves in its own time, so the geometry is polled rather than
    // read once.
    EXPECT_TRUE(PumpUntil([&] {
      g = XWindowInfo(window());
      return g.x == row.second.x && g.y == row.second.y;
    })) << "position " << row.first << " at (" << g.x << ", " << g.y << ")";
    EXPECT_EQ(g.width, 56);
  }
  // Above every window, without taking the focus.
  const std::string id = test::XId(*window().GetHandle());
  EXPECT_TRUE(PumpUntil([&] {
    return hlv::platform::testing::ProgramOutput({"xprop", "-id", id, "_NET_WM_STATE"}).find("_NET_WM_STATE_ABOVE") !=
           std::string::npos;
  }));
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", hlv::platform::NativeXWindow(*window().GetHandle()));
  const std::string active = hlv::platform::testing::ProgramOutput({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
  // The newline closes the id, so that a longer id starting with the same digits doesn't count as
  // a match.
  EXPECT_EQ(active.find(std::string(hex) + "\n"), std::string::npos) << active;
  // Hidden, the window moves too, and the next show keeps the place.
  ASSERT_TRUE(bubble().Remove(&a_));
  bubble().SetPosition(0);
  ASSERT_TRUE(bubble().Queue(&b_));
  EXPECT_TRUE(PumpUntil([&] { return XWindowInfo(window()).x == 356 && XWindowInfo(window()).y == 242; }));
  // The tool tip is the name that b wrote in OnShow, which shows that a's text was replaced.
  EXPECT_EQ(bubble().GetWindow()->GetHandle()->GetToolTipText(), "b");
  bubble().Remove(&b_);
}

TEST_F(BubbleTest, QueueRefusesNullAndDuplicates) {
  EXPECT_FALSE(bubble().Queue(nullptr));
  EXPECT_FALSE(bubble().Remove(nullptr));
  EXPECT_FALSE(bubble().Remove(&a_)) << "not queued";
  ASSERT_TRUE(bubble().Queue(&a_));
  EXPECT_EQ(a_.refs, 2u);
  EXPECT_FALSE(bubble().Queue(&a_)) << "already queued";
  // The refused duplicate must not add a reference, since a single Remove gives back only one.
  EXPECT_EQ(a_.refs, 2u);
  EXPECT_TRUE(bubble().Queue(&b_));
  EXPECT_EQ(log_, std::vector<std::string>{"show a"}) << "the second waits";
  EXPECT_TRUE(window().IsShown());
  // One sound for two queued notifications: it belongs to the show, and only a was shown.
  EXPECT_EQ(sounds.played, std::vector<SOUND::TYPE>{SOUND::MessageNotify});
}

TEST_F(BubbleTest, ClickAnsweredOneKeepsTheNotification) {
  // The value that Click compares with KEEP.
  a_.answer = 1;
  ASSERT_TRUE(bubble().Queue(&a_));
  ASSERT_TRUE(bubble().Queue(&b_));
  ClickUp();
  ClickUp();
  EXPECT_EQ(log_, (std::vector<std::string>{"show a", "click a", "click a"}));
  EXPECT_TRUE(window().IsShown());
  EXPECT_EQ(bubble().GetQueueLength(), 2u);
  // The notify sound isn't repeated, because a kept notification is not shown again; each press
  // adds its own click sound.
  EXPECT_EQ(sounds.played,
            (std::vector<SOUND::TYPE>{SOUND::MessageNotify, SOUND::ButtonClick, SOUND::ButtonClick}));
}

TEST_F(BubbleTest, ClickDismissesAndTheNextComesASecondLater) {
  // The pause before the next notification is measured in real time here, so the hand-driven clock
  // won't do.
  UseRealClock();
  ASSERT_TRUE(bubble().Queue(&a_));
  ASSERT_TRUE(bubble().Queue(&b_));
  // The window manager maps the bubble in its own time; a click before it
  // does reaches the root window.
  ASSERT_TRUE(PumpUntil([&] {
    const test::XGeometry at = XWindowInfo(window());
    return at.width == 56 && at.viewable;
  }));
  // A real click at the bubble's centre.
  RunProgram({"xdotool", "mousemove", "1536", "810", "click", "1"});
  // The click went to 1536, 810, which is the corner of position 8 at 1508, 782 plus half the
  // bubble.
  ASSERT_TRUE(PumpUntil([&] { return !window().IsShown(); }));
  const auto click = std::chrono::steady_clock::now();
  // Both the queue's reference and the one held across OnClick are gone by now.
  EXPECT_EQ(a_.refs, 1u) << "dismissed and released";
  ASSERT_TRUE(PumpUntil([&] { return window().IsShown(); }, 30));
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - click).count(),
            1000 - 50)  // the hide is seen a poll after the click
      << "the next one waits a second";
  EXPECT_EQ(log_, (std::vector<std::string>{"show a", "click a", "show b"}));
  EXPECT_EQ(window().GetHandle()->GetToolTipText(), "b");
  EXPECT_FALSE(bubble().IsRunning()) << "the one-shot timer is done";
  bubble().Remove(&b_);
  EXPECT_FALSE(window().IsShown());
}

TEST_F(BubbleTest, RemovingTheShownOneShowsTheNextAtOnce) {
  ASSERT_TRUE(bubble().Queue(&a_));
  ASSERT_TRUE(bubble().Queue(&b_));
  ASSERT_TRUE(bubble().Queue(&c_));
  // Taking out an entry behind the front changes nothing on the screen, hence no new line in the
  // log.
  EXPECT_TRUE(bubble().Remove(&b_)) << "a waiting one";
  EXPECT_EQ(log_, std::vector<std::string>{"show a"});
  EXPECT_TRUE(bubble().Remove(&a_));
  // Remove goes straight to DoShow, without the second's pause that follows a click.
  EXPECT_EQ(log_, (std::vector<std::string>{"show a", "show c"}));
  EXPECT_TRUE(window().IsShown());
  EXPECT_TRUE(bubble().Remove(&c_));
  EXPECT_FALSE(window().IsShown());
  EXPECT_FALSE(bubble().IsRunning());
}

// Both halves change the queue while Click is still running, which is why Click searches for the
// notification again instead of relying on its place at the front.
TEST_F(BubbleTest, PluginsActFromInsideOnClick) {
  // a removes itself and queues c; its answer keeps it, but it is gone.
  a_.answer = 1;
  // Removing a shows b at once and leaves b as the front, so c then only joins the queue behind
  // it. The answer 1 makes Click return without hiding b.
  a_.onClick = [&] {
    EXPECT_TRUE(bubble().Remove(&a_));
    EXPECT_TRUE(bubble().Queue(&c_));
  };
  ASSERT_TRUE(bubble().Queue(&a_));
  ASSERT_TRUE(bubble().Queue(&b_));
  ClickUp();
  EXPECT_EQ(a_.refs, 1u);
  EXPECT_EQ(log_, (std::vector<std::string>{"show a", "click a", "show b"}));
  EXPECT_EQ(bubble().GetQueueLength(), 2u);
  // b removes itself and dismisses: the click path finds it gone already.
  log_.clear();
  // Here the answer is S_OK. Remove shows c, then Click finds b gone, hides the window all the
  // same and starts the timer for c.
  b_.onClick = [&] { EXPECT_TRUE(bubble().Remove(&b_)); };
  ClickUp();
  EXPECT_EQ(b_.refs, 1u);
  EXPECT_FALSE(window().IsShown());
  EXPECT_TRUE(bubble().IsRunning()) << "c follows a second later";
  // Calls the timer's method directly instead of waiting, which accounts for the second "show c"
  // in the log.
  bubble().Notify();
  EXPECT_EQ(log_, (std::vector<std::string>{"click b", "show c", "show c"}));
  EXPECT_TRUE(window().IsShown());
}

// Follows the fade through its stages: falling until 800 ms, resting until 1000, rising until
// 1200, then over again.
TEST_F(BubbleTest, BreathesUnlessTheMouseRestsOnIt) {
  ASSERT_TRUE(bubble().Queue(&a_));
  EXPECT_EQ(window().GetAlpha(), 255);
  At(400);
  EXPECT_EQ(window().GetAlpha(), 184);  // 255 - 400 x 143 / 800, truncated
  At(800);
  EXPECT_EQ(window().GetAlpha(), 112);
  At(950);
  EXPECT_EQ(window().GetAlpha(), 112) << "held";
  At(1100);
  EXPECT_EQ(window().GetAlpha(), 183);  // 112 + 100 x 143 / 200
  At(1200);
  EXPECT_EQ(window().GetAlpha(), 255);
  At(1600);  // the next pass started at 1200
  // 400 ms into the second pass, so the same value as at 400 in the first.
  EXPECT_EQ(window().GetAlpha(), 184);

  Mouse(VIEW_EVENT::MOUSE_ENTER);
  EXPECT_EQ(window().GetAlpha(), 255);
  // Time moves on by more than a whole pass, yet alpha must stay put, because entering stopped the
  // animator and a stop by hand doesn't restart it.
  At(2000);
  At(3000);
  EXPECT_EQ(window().GetAlpha(), 255) << "opaque under the mouse";
  // The mouse leaves at 10000 on the clock, which the At calls below count as 9000. The new pass
  // is measured from there and not from the moment the old one was stopped.
  g_clock = 10000;
  Mouse(EVENT::MOUSE_LEAVE);
  At(9000 + 400);
  EXPECT_EQ(window().GetAlpha(), 184) << "breathing again from full alpha";
  At(9000 + 1200);
  EXPECT_EQ(window().GetAlpha(), 255);
}

TEST_F(BubbleTest, PaintsTheBackgroundAndTheIconCentred) {
  // Centred in 56 x 56, a 20 x 10 icon starts at (56 - 20) / 2 = 18 and (56 - 10) / 2 = 23, so it
  // covers columns 18 to 37 and rows 23 to 32. The pixels read below are two opposite corners and
  // a neighbour just outside each.
  a_.icon = Solid(20, 10, 0xFFFF0000u);
  ASSERT_TRUE(bubble().Queue(&a_));
  Canvas* canvas = Canvas::CreateInstance(Size{56, 56}, &HLV_MODULE);
  window().GetContentView()->Draw(canvas, Rect{0, 0, 56, 56}, true);
  EXPECT_EQ(PixelOf(canvas->GetBitmap(), 0, 0), 0xFF305070u);
  EXPECT_EQ(PixelOf(canvas->GetBitmap(), 18, 23), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(canvas->GetBitmap(), 37, 32), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(canvas->GetBitmap(), 17, 23), 0xFF305070u);
  EXPECT_EQ(PixelOf(canvas->GetBitmap(), 38, 33), 0xFF305070u);
  canvas->Release();
  // The next notification without an icon of its own keeps the last one.
  ASSERT_TRUE(bubble().Queue(&b_));
  bubble().Remove(&a_);
  EXPECT_EQ(log_.back(), "show b");
  bubble().Remove(&b_);
}

TEST_F(BubbleTest, WithoutAnyIconTheProgramsIconIsDrawn) {
  // Has to be written before the first Queue, since the program's icon is loaded along with the
  // background. At 32 x 32 it covers 12 to 43 both ways.
  WritePicture("Images/icon/tray.png", 32, 32, 0x20C040);
  ASSERT_TRUE(bubble().Queue(&a_));
  Canvas* canvas = Canvas::CreateInstance(Size{56, 56}, &HLV_MODULE);
  window().GetContentView()->Draw(canvas, Rect{0, 0, 56, 56}, true);
  EXPECT_EQ(PixelOf(canvas->GetBitmap(), 0, 0), 0xFF305070u);
  EXPECT_EQ(PixelOf(canvas->GetBitmap(), 12, 12), 0xFF20C040u);
  EXPECT_EQ(PixelOf(canvas->GetBitmap(), 43, 43), 0xFF20C040u);
  EXPECT_EQ(PixelOf(canvas->GetBitmap(), 11, 11), 0xFF305070u);
  canvas->Release();
  bubble().Remove(&a_);
}

TEST_F(BubbleTest, CleanupGivesEverythingBack) {
  ASSERT_TRUE(bubble().Queue(&a_));
  ASSERT_TRUE(bubble().Queue(&b_));
  // The destructor logs at the verbose level, so its line is captured only with the level turned
  // up.
  Log::INSTANCE.SetLogLevel(LOG::VERBOSE);
  ::testing::internal::CaptureStdout();
  NotifyIcon::Cleanup();
  // The second call finds no instance and must do no more than log.
  NotifyIcon::Cleanup();
  // Lets pending window events run before the references and object counts are compared.
  test::Pump();
  const std::string out = ::testing::internal::GetCapturedStdout();
  Log::INSTANCE.SetLogLevel(LOG::ERROR);
  EXPECT_EQ(NotifyIcon::GetInstance(), nullptr);
  EXPECT_EQ(a_.refs, 1u);
  EXPECT_EQ(b_.refs, 1u);
  EXPECT_NE(out.find("[I] <Helvar> : Cleaning up notification icon..."), std::string::npos);
  EXPECT_NE(out.find("[V] <__DESTRUCTOR__> : NotifyIcon::~NotifyIcon() called."), std::string::npos);
  // The module's counts are back at the values the fixture holds, so neither the bubble nor its
  // window parts are left over.
  EXPECT_EQ(HLV_MODULE.objects.load(), objects_);
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), uiObjects_);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
