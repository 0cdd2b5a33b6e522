// Layered windows on a private display (scripts/xtest): the coalesced
// updates, the paint, the scale, the long press, the drag, the modal loop
// and the picture at half opacity, judged by the messages seen, xwininfo,
// real xdotool input and the screen read back.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "helvar/Resources.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "platform/files/tests/TempFolder.h"
#include "platform/window/LayeredFrame.h"
#include "platform/window/tests/ScreenMatch.h"
#include "platform/window/tests/XSession.h"
#include "ui/view/tests/ViewTestSupport.h"
#include "ui/window/AppIcon.h"
#include "ui/window/WindowImpl.h"
#include "ui/window/WindowObject.h"
#include "ui/window/tests/FakeEngine.h"
#include "ui/window/tests/WindowGuiSupport.h"
#include "ui/window/tests/WindowTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

using hlv::platform::MakeLParam;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;
using test::Pump;
using test::Recorder;
using test::XId;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A field stays -1 until xwininfo has named it, so a width below 0 means that the window could not
// be found yet; Shown waits on just that.
struct Geometry {
  int x = -1, y = -1, width = -1, height = -1;
};

// What xwininfo says about a window.
Geometry WindowInfo(WindowImpl* impl) {
  const std::string text = ProgramOutput({"xwininfo", "-id", XId(*impl)});
  Geometry g;
  std::smatch m;
  // Each value is searched for on its own, and a missing line leaves its field untouched. Only the
  // corner may carry a minus sign, since a window can lie left of or above the screen's origin.
  if (std::regex_search(text, m, std::regex("Absolute upper-left X:\\s+(-?\\d+)"))) g.x = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Absolute upper-left Y:\\s+(-?\\d+)"))) g.y = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Width:\\s+(\\d+)"))) g.width = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Height:\\s+(\\d+)"))) g.height = std::stoi(m[1]);
  return g;
}

// Real input goes through the X server and comes back as events, so the call allows 30 ms for them
// to arrive and then pumps. The ASSERT leaves only this helper: a failed xdotool marks the test as
// failed, but the caller carries on.
void XDo(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  ASSERT_EQ(RunProgram(argv), 0);
  Sleep(30);
  Pump();
}

// A test must leave the module's object count where it found it. Windows made by Shown are
// destroyed in TearDown; a test that makes one in another way has to destroy it itself.
class Window2D : public ::testing::Test {
 protected:
  void SetUp() override {
    objects_ = HLV_MODULE.objects.load();
    // Window::Destroy only queues a window. HandleIdle empties that queue, so without this binding
    // the windows would stay alive.
    wxTheApp->Bind(wxEVT_IDLE, &Window::HandleIdle);
  }
  void TearDown() override {
    for (Window* window : windows_) window->Destroy();
    // Has to come between the Destroy calls and the Unbind, as the queued windows are released in
    // its idle pass.
    Pump();
    wxTheApp->Unbind(wxEVT_IDLE, &Window::HandleIdle);
    // The timeout and the clock are static and outlive the test; left changed, they would alter
    // the presses of later tests.
    WindowImpl::SetPressTimeout(WindowImpl::kPressOff);
    WindowImpl::SetTickSource(nullptr);
    EXPECT_EQ(HLV_MODULE.objects.load(), objects_) << "windows, views or canvases left alive";
  }

  // A shown window with a content view of `color`; its paints and mouse
  // events are written down in `painted` and `mouse`.
  Window* Shown(Point position, Size size, Color color = Color(0x20, 0x60, 0xA0)) {
    Window* window = Window::CreateInstance(nullptr, position, size, L"test", &HLV_MODULE);
    EXPECT_NE(window, nullptr);
    if (!window) return nullptr;
    windows_.push_back(window);
    View* view = View::CreateInstance(Rect{0, 0, size.width, size.height}, L"content", 0, nullptr, &HLV_MODULE);
    view->SetBackground(color);
    // Writes into the fixture through its pointer, so the windows have to go in TearDown, before
    // the fixture does.
    Handler* handler = Handler::Make([this](Event& event) {
      // The type number decides the cast: 15 comes with a PaintEvent, 512 to 526 with a MouseEvent
      // and 123 with a ContextMenuEvent.
      if (event.type == 15) painted.push_back(static_cast<PaintEvent&>(event).rect);
      if (event.type >= 512 && event.type <= 526)
        mouse.push_back({event.type, static_cast<MouseEvent&>(event).GetPoint()});
      if (event.type == 123) mouse.push_back({123, static_cast<ContextMenuEvent&>(event).GetPoint()});
      return S_FALSE;
    });
    // Bound, so that the view's own painting still follows.
    view->BindEvent(handler, -1);
    handler->Release();
    window->SetContentView(view, true);
    view->Release();
    EXPECT_EQ(window->Show(true), S_OK);
    // Pumps until the X server knows the window, at most 100 times, because xdotool below needs
    // one that exists there.
    for (int i = 0; i < 100 && WindowInfo(window->GetImplWindow()).width < 0; ++i) Pump();
    // Without a window manager the focus follows the pointer, and a grab
    // would take it away; the window holds it explicitly, as a managed one
    // would.
    XDo({"windowfocus", "--sync", XId(*window->GetImplWindow())});
    return window;
  }
  // Writes down the window's messages that `logged` picks, then hands them
  // to the window.
  void Record(Window* window, std::function<bool(UINT)> logged) {
    // A log line is the message number in decimal and the recorder's name, as in "15 w". With its
    // window set the recorder passes messages on; SwallowingHandlerStillLetsUpdatesThrough leaves
    // it unset, and they stop there.
    Recorder* recorder = Recorder::Make(log, "w");
    recorder->window = window;
    recorder->logged = std::move(logged);
    window->SetMessageHandler(recorder);
    recorder->Release();
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

  struct MouseSeen {
    std::int32_t type;
    Point point;
  };
  std::vector<Rect> painted;
  std::vector<MouseSeen> mouse;
  std::vector<std::string> log;

 private:
  std::vector<Window*> windows_;
  std::int32_t objects_ = 0;
};

TEST_F(Window2D, TwoMovesInOneTickSendOneUpdateAndOneMove) {
  Window* w = Shown(Point{100, 100}, Size{40, 30});
  // 0xBC01 is 48129 in decimal, the form used in the log. It is picked here so that the count of 0
  // below means the handler did not get it, not that it went unlogged.
  Record(w, [](UINT message) { return message == 0xBC01 || message == 15; });
  painted.clear();
  // Both positions are set before the event loop turns, so the update that follows finds only the
  // second one.
  EXPECT_EQ(w->SetPosition(Point{200, 150}), S_OK);
  EXPECT_EQ(w->SetPosition(Point{300, 250}), S_OK);
  Pump();
  // Messages from 0xBA00 up bypass the handler: the window handled it.
  EXPECT_EQ(Count("48129 w"), 0);
  const Geometry g = WindowInfo(w->GetImplWindow());
  EXPECT_EQ(g.x, 300);
  EXPECT_EQ(g.y, 250);
  EXPECT_EQ(g.width, 40);
  EXPECT_TRUE(painted.empty()) << "a pure move sends no pixels";
}

TEST_F(Window2D, InvalidRectanglesJoinIntoOnePaint) {
  Window* w = Shown(Point{50, 50}, Size{60, 60});
  Record(w, [](UINT message) { return message == 15; });
  painted.clear();
  EXPECT_EQ(w->Invalidate(Rect{0, 0, 10, 10}), S_OK);
  EXPECT_EQ(w->Invalidate(Rect{20, 20, 5, 5}), S_OK);
  Pump();
  EXPECT_EQ(Count("15 w"), 1);
  ASSERT_EQ(painted.size(), 1u);
  // The smallest rectangle around both: the second ends at 20 + 5 = 25 on each axis, so the result
  // is 25 by 25 from the origin.
  EXPECT_EQ(painted[0], (Rect{0, 0, 25, 25}));
  // The paint before this one used up the dirty area, so a paint message sent by hand finds
  // nothing to do.
  EXPECT_EQ(w->ProcessMessage(15, 0, 0), 0) << "nothing dirty";
  EXPECT_EQ(painted.size(), 1u) << "an empty dirty area draws nothing";
}

TEST_F(Window2D, SwallowingHandlerStillLetsUpdatesThrough) {
  Window* w = Shown(Point{100, 100}, Size{40, 30});
  Recorder* swallow = Recorder::Make(log, "w");
  // Logs each message it is given, so a paint that reached the handler is sure to leave a line.
  swallow->logged = [](UINT) { return true; };
  w->SetMessageHandler(swallow);
  swallow->Release();
  painted.clear();
  w->Invalidate();
  w->SetPosition(Point{120, 140});
  Pump();
  EXPECT_GE(Count("15 w"), 1) << "the paint reached the handler";
  EXPECT_TRUE(painted.empty()) << "and went no further";
  const Geometry g = WindowInfo(w->GetImplWindow());
  EXPECT_EQ(g.x, 120);
  EXPECT_EQ(g.y, 140);
}

TEST_F(Window2D, HalfScaleKeepsThePictureCentred) {
  Window* w = Shown(Point{100, 100}, Size{101, 100});
  EXPECT_EQ(w->SetScale(Vector3T<float>{0.5f, 0.5f, 1.0f}), S_OK);
  Pump();
  const Geometry g = WindowInfo(w->GetImplWindow());
  // Half of 101 is 50.5 and comes out as 50. The corner moves by half of what was lost: 100 + (101
  // - 50) / 2 = 125 in whole numbers, and 100 + (100 - 50) / 2 = 125 down the other axis.
  EXPECT_EQ(g.width, 50);
  EXPECT_EQ(g.height, 50);
  EXPECT_EQ(g.x, 125);
  EXPECT_EQ(g.y, 125);
}

TEST_F(Window2D, DoubleScaleClickReachesTheUnscaledPoint) {
  Window* w = Shown(Point{300, 300}, Size{100, 100});
  EXPECT_EQ(w->SetScale(Vector3T<float>{2.0f, 2.0f, 1.0f}), S_OK);
  Pump();
  const Geometry g = WindowInfo(w->GetImplWindow());
  // These two stop the test on failure, since the click below is aimed from them. The window grows
  // by 100 and moves back by half of that, from 300 to 250.
  ASSERT_EQ(g.width, 200);
  ASSERT_EQ(g.x, 250);
  mouse.clear();
  // The point lies 100, 50 inside the doubled window, which is 50, 25 in the window's own unscaled
  // coordinates.
  XDo({"mousemove", std::to_string(g.x + 100), std::to_string(g.y + 50)});
  XDo({"click", "1"});
  bool seen = false;
  for (const MouseSeen& m : mouse)
    if (m.type == 513) {
      seen = true;
      EXPECT_EQ(m.point, (Point{50, 25}));
    }
  // Without this the test would pass when no press arrived at all, as the loop would then compare
  // nothing.
  EXPECT_TRUE(seen);
}

TEST_F(Window2D, ScalesThatShowNoPictureLeaveOneTransparentPixel) {
  // Only the horizontal scale is bad, yet both sides must shrink to 1. The last row is a valid
  // number that is too small: 100 * 0.001 is a tenth of a pixel.
  const float rows[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        1e9f, 0.001f};
  Window* w = Shown(Point{200, 200}, Size{100, 60});
  for (float scale : rows) {
    EXPECT_EQ(w->SetScale(Vector3T<float>{scale, 1.0f, 1.0f}), S_OK) << scale;
    Pump();
    const Geometry g = WindowInfo(w->GetImplWindow());
    EXPECT_EQ(g.width, 1) << scale;
    EXPECT_EQ(g.height, 1) << scale;
    // The pixel sits at the centre of the unscaled window: 200 + 100 / 2 = 250 and 200 + 60 / 2 =
    // 230.
    EXPECT_EQ(g.x, 250) << scale;
    EXPECT_EQ(g.y, 230) << scale;
    mouse.clear();
    // Sent straight to the window object, so that the check does not depend on hitting a single
    // pixel with the pointer. A scale such as 0 offers no way back to an unscaled point.
    w->GetImplWindow()->SendWindowMessage(513, 1, MakeLParam(0, 0));
    EXPECT_TRUE(mouse.empty()) << "mouse messages are dropped at scale " << scale;
    // No pump follows within the row, so the return to full size is looked at only once, after the
    // last row.
    EXPECT_EQ(w->SetScale(Vector3T<float>{1.0f, 1.0f, 1.0f}), S_OK);
  }
  Pump();
  EXPECT_EQ(WindowInfo(w->GetImplWindow()).width, 100) << "and the picture comes back";
}

TEST_F(Window2D, HalfOpaquePictureOverAKnownBackground) {
  using namespace hlv::platform::testing;
  constexpr int kX = 120, kY = 90, kWidth = 96, kHeight = 64;
  constexpr std::uint8_t kAlpha = 128;
  // An opaque window below rather than a painted root: xcompmgr now and then
  // misses the root's picture and shows its grey instead.
  Shown(Point{kX - 20, kY - 20}, Size{kWidth + 40, kHeight + 40}, Color(0x20, 0x40, 0x80));
  const Picture picture = AlphaRamps(kWidth, kHeight);
  Bitmap drawable(kWidth, kHeight);
  std::copy(picture.pixels.begin(), picture.pixels.end(), drawable.GetPixels());
  Window* w = Shown(Point{kX, kY}, Size{kWidth, kHeight}, Color(0u));
  ASSERT_EQ(w->GetContentView()->SetDrawable(drawable), S_OK);
  w->GetContentView()->Invalidate();
  EXPECT_EQ(w->SetAlpha(kAlpha), S_OK);
  Pump();
  // 0x204080 is the colour of the window below. The area read reaches 4 px past the picture on
  // each side, still within the 20 px border of that window, so a picture placed slightly off
  // would show.
  ReferenceScreen expected(0x204080);
  // Blending with what lies below takes a compositor. Without one the test expects the shaped form
  // of the picture instead.
  if (ExpectCompositor())
    expected.Over(picture, kX, kY, kAlpha);
  else
    expected.Shaped(picture, kX, kY, kAlpha);
  ExpectScreen(kX - 4, kY - 4, kWidth + 8, kHeight + 8, expected);
}

// A clock moved by hand: LongPressBecomesAContextMenuRequest adds the time a button is held, so a
// hold of 100000 ms costs no waiting.
std::uint32_t g_tick = 1000;
std::uint32_t FakeTick() { return g_tick; }

TEST_F(Window2D, LongPressBecomesAContextMenuRequest) {
  Window* w = Shown(Point{100, 100}, Size{80, 80});
  Record(w, [](UINT message) { return message == 514 || message == 123; });
  WindowImpl* impl = w->GetImplWindow();
  WindowImpl::SetTickSource(&FakeTick);
  // The value in moveX is a place, not a distance. The press is at 10, so 15 is a move of 5 px,
  // which still counts as holding still, and 16 is one of 6 px, which does not.
  const struct {
    const char* name;
    std::uint32_t timeout;
    std::uint32_t held;
    int moveX;  // a move before the release (0: none)
    const char* expected;
  } rows[] = {
      {"held past the timeout", 500, 600, 0, "123 w"},
      {"released in time", 500, 400, 0, "514 w"},
      {"moved 5 px", 500, 600, 15, "123 w"},
      {"moved out of the box", 500, 600, 16, "514 w"},
      {"long press off", WindowImpl::kPressOff, 100000, 0, "514 w"},
  };
  for (const auto& row : rows) {
    WindowImpl::SetPressTimeout(row.timeout);
    log.clear();
    mouse.clear();
    impl->SendWindowMessage(513, 1, MakeLParam(10, 10));
    if (row.moveX) impl->SendWindowMessage(512, 1, MakeLParam(row.moveX, 10));
    g_tick += row.held;
    impl->SendWindowMessage(514, 0, MakeLParam(12, 12));
    // Compares the whole log, so a long press must send the menu request in place of the button's
    // release, not beside it.
    EXPECT_EQ(log, std::vector<std::string>{row.expected}) << row.name;
    if (std::string(row.expected) == "123 w") {
      ASSERT_FALSE(mouse.empty()) << row.name;
      EXPECT_EQ(mouse.back().type, 123) << row.name;
      EXPECT_EQ(mouse.back().point, (Point{12, 12})) << row.name << ": at the release point";
    }
  }
  // One real press on the real clock.
  WindowImpl::SetTickSource(nullptr);
  // The button is held for at least 200 ms below, well past these 50 ms, so a slow machine cannot
  // turn the press into a click.
  WindowImpl::SetPressTimeout(50);
  log.clear();
  XDo({"mousemove", "130", "130"});
  XDo({"mousedown", "1"});
  Sleep(200);
  XDo({"mouseup", "1"});
  EXPECT_EQ(log, std::vector<std::string>{"123 w"});
}

TEST_F(Window2D, DragFollowsTheMouseWhileTheKeyIsHeld) {
  Window* w = Shown(Point{100, 100}, Size{100, 100});
  w->SetDragKey(1);
  Record(w, [](UINT message) { return message == Window::DRAG_START_MESSAGE || message == Window::DRAG_STOP_MESSAGE; });
  XDo({"mousemove", "150", "150"});
  XDo({"mousedown", "1"});
  XDo({"mousemove", "155", "150"});
  EXPECT_TRUE(log.empty()) << "5 px is still a click";
  EXPECT_FALSE(w->IsDragging());
  // The sixth pixel starts the drag, and the window still stands at 100, 100. The pointer
  // therefore holds it at 56, 50, not at the 50, 50 where the button went down.
  XDo({"mousemove", "156", "150"});
  EXPECT_EQ(log, std::vector<std::string>{"45313 w"});
  EXPECT_TRUE(w->IsDragging());
  XDo({"mousemove", "200", "220"});
  Pump();
  Geometry g = WindowInfo(w->GetImplWindow());
  // The pointer less the held point: 200 - 56 = 144 and 220 - 50 = 170.
  EXPECT_EQ(g.x, 200 - 56);
  EXPECT_EQ(g.y, 220 - 50);
  XDo({"mouseup", "1"});
  // Moves once more with the button up, to show that the window has let go: the log must still
  // hold one start and one stop.
  XDo({"mousemove", "201", "221"});
  EXPECT_FALSE(w->IsDragging());
  EXPECT_EQ(log, (std::vector<std::string>{"45313 w", "45314 w"}));

  // Leaving with the key down starts a drag at once; losing the focus ends
  // it.
  log.clear();
  XDo({"mousedown", "1"});
  // Sent by hand, with the pointer not moved since the press, so the start cannot come from the 6
  // px rule.
  w->GetImplWindow()->SendWindowMessage(675, 0, MakeLParam(-1, -1));
  EXPECT_EQ(log, std::vector<std::string>{"45313 w"});
  w->GetImplWindow()->SendWindowMessage(8, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"45313 w", "45314 w"}));
  // Lets go of the real button, which the display would otherwise keep pressed into the next test.
  XDo({"mouseup", "1"});
}

// Runs `action` from the event loop once ShowModal's loop is going.
void Later(std::function<void()> action) { wxTheApp->CallAfter(std::move(action)); }

TEST_F(Window2D, ModalLoopResults) {
  Window* w = Shown(Point{100, 100}, Size{50, 50});
  w->Show(false);
  // Queued before ShowModal, because that call does not return until its loop ends; the action
  // then runs inside the loop.
  Later([w] {
    EXPECT_TRUE(w->IsModal());
    EXPECT_EQ(g_modal_reference, w->GetImplWindow());
    // Gives 1 when there was a loop to end; the call after the loop gets 0.
    EXPECT_EQ(w->EndModal(5), 1);
  });
  EXPECT_EQ(w->ShowModal(), 5);
  EXPECT_EQ(g_modal_reference, nullptr);
  EXPECT_EQ(w->EndModal(1), 0) << "no loop runs";
  Later([w] { w->Show(false); });
  EXPECT_EQ(w->ShowModal(), -3) << "hidden without EndModal";
  Later([w] {
    // The second call must return at once and leave the outer loop running, which is why that loop
    // can still be ended with 7.
    EXPECT_EQ(w->ShowModal(), -3) << "a loop already runs";
    w->EndModal(7);
  });
  EXPECT_EQ(w->ShowModal(), 7);
}

TEST_F(Window2D, DestroyedInsideItsOwnModalLoop) {
  const std::int32_t before = HLV_MODULE.objects.load();
  // Made without Shown, as TearDown would otherwise destroy the window a second time.
  Window* w = Window::CreateInstance(nullptr, Point{100, 100}, Size{50, 50}, L"modal", &HLV_MODULE);
  ASSERT_NE(w, nullptr);
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [w](wxTimerEvent&) { w->Destroy(); });
  timer.StartOnce(50);
  // No result was set, so the answer is the same as for a window that was hidden. The toolkit
  // window has to survive until here: DestroyImpl leaves its end to DestroyWhenIdle.
  EXPECT_EQ(w->ShowModal(), -3);
  Pump();
  EXPECT_EQ(HLV_MODULE.objects.load(), before) << "freed once its loop returned";

  // Ended and then destroyed before the loop returned: the answer stays.
  w = Window::CreateInstance(nullptr, Point{100, 100}, Size{50, 50}, L"modal", &HLV_MODULE);
  ASSERT_NE(w, nullptr);
  Later([w] {
    // The order matters: the result is set first, and the destruction that follows must not turn
    // it into -3.
    w->EndModal(4);
    w->Destroy();
  });
  EXPECT_EQ(w->ShowModal(), 4);
  Pump();
  EXPECT_EQ(HLV_MODULE.objects.load(), before);
}

TEST_F(Window2D, ChildOfA3DWindowBecomesARenderObjectAndBack) {
  test::FakeEngine engine;
  Window* root = NewWindow(Point{0, 0}, Size{200, 200}, L"root", &HLV_MODULE);
  // NewWindow gave the root no presentation, so this goes through ChangeMode and makes its render
  // object directly, with no layered window in between.
  ASSERT_EQ(root->EnableRenderMode(true, false), S_OK);
  Window* child = Shown(Point{300, 300}, Size{40, 40});
  child->SetAlpha(0x40);
  Pump();
  // The parent has a render object, so the child must get one too. InitialContext copies the
  // opacity and the shown state before it drops the layered window.
  EXPECT_EQ(child->SetParent(root), S_OK);
  auto* object = test::FakeEngine::Of(child->GetContext());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(child->GetImplWindow(), nullptr);
  EXPECT_TRUE(object->visible) << "visibility taken from the layered window";
  // The opacity 0x40 is repeated in all four bytes: 0x01010101 * 0x40.
  EXPECT_EQ(object->color, 0x40404040u);
  // Without a parent the child turns back into a layered window, which InitialImpl shows because
  // the object was visible.
  EXPECT_EQ(child->SetParent(nullptr), S_OK);
  ASSERT_NE(child->GetImplWindow(), nullptr);
  EXPECT_EQ(child->GetContext(), nullptr);
  Pump();
  EXPECT_TRUE(child->IsShown()) << "shown again as the object was visible";
  EXPECT_EQ(WindowInfo(child->GetImplWindow()).width, 40);
  // The root is not on the fixture's list, and its render object writes to the engine's log when
  // deleted. Both steps must therefore happen before the engine goes out of scope at the end of
  // the test.
  root->Destroy();
  Pump();
}

// The program's picture is drawn large; windows carry it at the desktop's
// icon size, the left half red and the right half clear as drawn.
TEST(AppIconTest, ThePictureComesAtTheDesktopIconSize) {
  const int width = wxSystemSettings::GetMetric(wxSYS_ICON_X);
  const int height = wxSystemSettings::GetMetric(wxSYS_ICON_Y);
  ASSERT_GT(width, 0);
  ASSERT_LT(width, 256) << "the picture must be scaled down for the case to say anything";
  // Registered only if no other code has done so; SaveFile needs the handler to write a PNG.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  TempFolder folder;
  const std::string path = folder.path() + "/app.png";
  wxImage picture(256, 256);
  picture.InitAlpha();
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      picture.SetRGB(x, y, 255, 0, 0);
      picture.SetAlpha(x, y, x < 128 ? 255 : 0);
    }
  ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));

  const wxIcon icon = LoadAppIcon(path);
  ASSERT_TRUE(icon.IsOk());
  EXPECT_EQ(icon.GetWidth(), width);
  EXPECT_EQ(icon.GetHeight(), height);
  const wxImage seen = wxBitmap(icon).ConvertToImage();
  ASSERT_TRUE(seen.HasAlpha());
  // The samples are taken near the outer edges, because scaling may mix red and clear where the
  // halves meet. At a width of 32 they are columns 1 and 30, far from the border at 16.
  EXPECT_EQ(seen.GetAlpha(1, height / 2), 255);
  EXPECT_EQ(seen.GetRed(1, height / 2), 255);
  EXPECT_EQ(seen.GetAlpha(width - 2, height / 2), 0);

  EXPECT_FALSE(LoadAppIcon(folder.path() + "/missing.png").IsOk());
  // Begins like a PNG and then turns into text, so the file can be opened but not decoded.
  TempFolder::Write(folder.path() + "/broken.png", "\x89PNG not a picture");
  // Keeps wxWidgets from reporting the expected decoding error, until the end of the test.
  wxLogNull quiet;
  EXPECT_FALSE(LoadAppIcon(folder.path() + "/broken.png").IsOk());
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
