// z levels under a window manager (openbox): the state each level asks for
// and the stacking order the manager keeps, read with xprop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "ui/window/WindowImpl.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar {
namespace UI {
namespace {

using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::StackingOrder;
using test::Pump;
using test::XId;

// A shown 80 x 80 window of `level` at (at, at), or null.
Window* ShowLevel(int level, int at) {
  Window* window = Window::CreateInstance(nullptr, Point{at, at}, Size{80, 80}, L"level", &HLV_MODULE);
  if (!window) return nullptr;
  View* view = View::CreateInstance(Rect{0, 0, 80, 80}, L"content", 0, nullptr, &HLV_MODULE);
  view->SetBackground(Color(0x40, 0x80, 0xC0));
  window->SetContentView(view, true);
  view->Release();
  EXPECT_EQ(window->SetOrderZ(level), S_OK);
  EXPECT_EQ(window->Show(true), S_OK);
  Pump();
  return window;
}

TEST(WindowStacking, LevelsKeepTheirBandsAndTheirOrder) {
  wxTheApp->Bind(wxEVT_IDLE, &Window::HandleIdle);
  const int levels[] = {2000, 1000, 0, -1};  // shown top level first
  std::vector<Window*> windows;
  for (int level : levels) {
    Window* window = ShowLevel(level, 100 + 40 * static_cast<int>(windows.size()));
    ASSERT_NE(window, nullptr);
    windows.push_back(window);
  }
  for (int round = 0; round < 20 && StackingOrder().size() < windows.size(); ++round) Pump();
  Pump();

  for (std::size_t i = 0; i < windows.size(); ++i) {
    const std::string state = ProgramOutput({"xprop", "-id", XId(*windows[i]->GetImplWindow()), "_NET_WM_STATE"});
    const bool above = state.find("_NET_WM_STATE_ABOVE") != std::string::npos;
    const bool below = state.find("_NET_WM_STATE_BELOW") != std::string::npos;
    EXPECT_EQ(above, levels[i] > 0) << "level " << levels[i] << ": " << state;
    EXPECT_EQ(below, levels[i] < 0) << "level " << levels[i] << ": " << state;
  }
  const std::vector<std::string> order = StackingOrder();
  std::vector<std::ptrdiff_t> places;
  for (Window* window : windows) {
    const auto at = std::find(order.begin(), order.end(), XId(*window->GetImplWindow()));
    ASSERT_NE(at, order.end());
    places.push_back(at - order.begin());
  }
  // Bottom to top: -1, 0, 1000, 2000.
  EXPECT_LT(places[3], places[2]);
  EXPECT_LT(places[2], places[1]);
  EXPECT_LT(places[1], places[0]);

  for (Window* window : windows) window->Destroy();
  Pump();
  wxTheApp->Unbind(wxEVT_IDLE, &Window::HandleIdle);
}

// The window manager raises the window it activates (a click, a window that
// takes the focus as it maps) to the top of its band; a window of a higher
// level (a message box kept on top) must end above it all the same.
TEST(WindowStacking, AnActivatedWindowStaysBelowTheHigherLevels) {
  wxTheApp->Bind(wxEVT_IDLE, &Window::HandleIdle);
  Window* box = ShowLevel(2000, 100);
  Window* menu = ShowLevel(1100, 140);
  ASSERT_TRUE(box && menu);
  const std::string boxId = XId(*box->GetImplWindow()), menuId = XId(*menu->GetImplWindow());
  const auto boxAbove = [&] {
    const std::vector<std::string> order = StackingOrder();
    const std::ptrdiff_t menuAt = hlv::platform::testing::PlaceOf(order, menuId);
    return menuAt >= 0 && hlv::platform::testing::PlaceOf(order, boxId) > menuAt;
  };
  ASSERT_TRUE(hlv::platform::testing::PollUntil(boxAbove, Pump, 10)) << "the levels' order once both are shown";

  ASSERT_EQ(hlv::platform::testing::RunProgram({"xdotool", "windowactivate", "--sync", menuId}), 0);
  EXPECT_TRUE(hlv::platform::testing::PollUntil(boxAbove, Pump, 10)) << "the box above the activated menu";

  box->Destroy();
  menu->Destroy();
  Pump();
  wxTheApp->Unbind(wxEVT_IDLE, &Window::HandleIdle);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
