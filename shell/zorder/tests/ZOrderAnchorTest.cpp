// The registry of levels, and the above band checked and repaired against
// a foreign always-on-top window under a window manager (openbox).
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "shell/zorder/ZOrderAnchor.h"
#include "ui/window/WindowImpl.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar {
namespace UI {
namespace {

using hlv::platform::testing::PlaceOf;
using hlv::platform::testing::StackingOrder;
using hlv::platform::testing::RunProgram;
using test::Pump;
using test::XId;

TEST(ZOrderRegistry, FindKeepsTheLevelsSortedBehindTheTwoBottomAnchors) {
  // The registry is static and outlives a single test, so the test empties it both before and
  // after its own lookups.
  ZOrderAnchor::DestroyAll();
  ZOrderAnchor* top = ZOrderAnchor::Find(1000);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetLevel(), 1000);
  EXPECT_EQ(ZOrderAnchor::Levels(), (std::vector<std::int32_t>{INT_MIN, -1, 1000}));
  EXPECT_EQ(ZOrderAnchor::Find(500)->GetLevel(), 500);
  EXPECT_EQ(ZOrderAnchor::Find(-5)->GetLevel(), -5);
  EXPECT_EQ(ZOrderAnchor::Find(0)->GetLevel(), 0);
  // Insertion goes by value, not by arrival: -5 was asked for after 500 and still lands between
  // the two bottom anchors.
  EXPECT_EQ(ZOrderAnchor::Levels(), (std::vector<std::int32_t>{INT_MIN, -5, -1, 0, 500, 1000}));
  // Known levels give their anchor back and add nothing.
  EXPECT_EQ(ZOrderAnchor::Find(1000), top);
  EXPECT_EQ(ZOrderAnchor::Find(INT_MIN)->GetLevel(), INT_MIN);
  EXPECT_EQ(ZOrderAnchor::Levels().size(), 6u);
  ZOrderAnchor::DestroyAll();
  EXPECT_TRUE(ZOrderAnchor::Levels().empty());
  // A first find of a bottom level makes no copy of it.
  ZOrderAnchor::Find(-1);
  EXPECT_EQ(ZOrderAnchor::Levels(), (std::vector<std::int32_t>{INT_MIN, -1}));
  ZOrderAnchor::DestroyAll();
}

// Pumps until `done` holds, at most 20 s.
template <typename Done>
bool WaitFor(Done done) {
  // The condition is tested before the deadline, so one that already holds succeeds without
  // pumping. The steady clock keeps the limit unaffected by changes of the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump();
  }
  return true;
}

class ZOrderBands : public ::testing::Test {
 protected:
  void SetUp() override {
    wxTheApp->Bind(wxEVT_IDLE, &Window::HandleIdle);
    // DestroyAll also removes the level observer, so it has to run before TrackWindowLevels. In
    // the other order the levels set by ShowAt would not be registered.
    ZOrderAnchor::DestroyAll();
    ZOrderAnchor::TrackWindowLevels();
  }
  void TearDown() override {
    for (Window* window : windows_) window->Destroy();
    if (foreign_) foreign_->Destroy();
    Pump();
    ZOrderAnchor::DestroyAll();
    wxTheApp->Unbind(wxEVT_IDLE, &Window::HandleIdle);
  }
  Window* ShowAt(int level, int at) {
    Window* window = Window::CreateInstance(nullptr, Point{at, at}, Size{80, 80}, L"level", &HLV_MODULE);
    View* view = View::CreateInstance(Rect{0, 0, 80, 80}, L"content", 0, nullptr, &HLV_MODULE);
    view->SetBackground(Color(0x40, 0x80, 0xC0));
    window->SetContentView(view, true);
    view->Release();
    // The observer installed in SetUp registers this level, so the tests need no Find of their
    // own.
    window->SetOrderZ(level);
    window->Show(true);
    windows_.push_back(window);
    return window;
  }
  std::string Id(Window* window) { return XId(*window->GetImplWindow()); }

  std::vector<Window*> windows_;
  wxFrame* foreign_ = nullptr;
};

TEST_F(ZOrderBands, ForeignWindowAboveTheBandIsFoundAndRestackPutsOursBackOnTop) {
  Window* top = ShowAt(2000, 100);
  Window* high = ShowAt(1000, 140);
  ShowAt(0, 180);
  ShowAt(-1, 220);
  ASSERT_TRUE(WaitFor([&] { return StackingOrder().size() >= windows_.size(); }));
  // Four windows give five levels: -1 is already there as a bottom anchor, and INT_MIN comes with
  // the first lookup although no window uses it.
  EXPECT_EQ(ZOrderAnchor::Levels(), (std::vector<std::int32_t>{INT_MIN, -1, 0, 1000, 2000}));
  ZOrderAnchor::Restack();
  // Stacking changes take effect through the window manager, some time after the request, so the
  // result is polled instead of read once.
  ASSERT_TRUE(WaitFor([&] { return !ZOrderAnchor::Check(); })) << "our band starts out on top";

  // Another always-on-top window, raised over ours.
  foreign_ = new wxFrame(nullptr, wxID_ANY, "foreign", wxPoint(120, 120), wxSize(120, 120),
                         wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP);
  foreign_->Show();
  ASSERT_TRUE(WaitFor([&] { return PlaceOf(StackingOrder(), XId(*foreign_)) >= 0; }));
  // Showing the frame does not settle which always-on-top window is uppermost. The raise is
  // therefore requested explicitly, and the test waits until the order shows the foreign window
  // over the level 2000 one.
  ASSERT_EQ(RunProgram({"xdotool", "windowraise", XId(*foreign_)}), 0);
  ASSERT_TRUE(WaitFor([&] {
    const auto order = StackingOrder();
    return PlaceOf(order, XId(*foreign_)) > PlaceOf(order, Id(top));
  })) << "the foreign window never rose";
  EXPECT_TRUE(ZOrderAnchor::Check());

  ZOrderAnchor::Restack();
  ASSERT_TRUE(WaitFor([&] { return !ZOrderAnchor::Check(); }));
  const auto order = StackingOrder();
  // A larger place means higher in the stack. Restack raises the lowest level first, so the last
  // raise leaves level 2000 over level 1000, and both end above the foreign window.
  EXPECT_LT(PlaceOf(order, XId(*foreign_)), PlaceOf(order, Id(high)));
  EXPECT_LT(PlaceOf(order, Id(high)), PlaceOf(order, Id(top)));
}

TEST_F(ZOrderBands, NoLevelAboveZeroMeansNothingToCheck) {
  ShowAt(0, 100);
  ShowAt(-1, 140);
  ASSERT_TRUE(WaitFor([&] { return StackingOrder().size() >= windows_.size(); }));
  foreign_ = new wxFrame(nullptr, wxID_ANY, "foreign", wxPoint(120, 120), wxSize(120, 120));
  foreign_->Show();
  ASSERT_TRUE(WaitFor([&] { return PlaceOf(StackingOrder(), XId(*foreign_)) >= 0; }));
  // The highest registered level is 0, so Check returns false before it looks at the stacking
  // order. Where the foreign window lies makes no difference here.
  EXPECT_FALSE(ZOrderAnchor::Check());
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
