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

TEST(WindowStacking, LevelsKeepTheirBandsAndTheirOrder) {
  wxTheApp->Bind(wxEVT_IDLE, &Window::HandleIdle);
  const int levels[] = {2000, 1000, 0, -1};  // shown top level first
  std::vector<Window*> windows;
  for (int level : levels) {
    const int at = 100 + 40 * static_cast<int>(windows.size());
    Window* window = Window::CreateInstance(nullptr, Point{at, at}, Size{80, 80}, L"level", &HLV_MODULE);
    ASSERT_NE(window, nullptr);
    View* view = View::CreateInstance(Rect{0, 0, 80, 80}, L"content", 0, nullptr, &HLV_MODULE);
    view->SetBackground(Color(0x40, 0x80, 0xC0));
    window->SetContentView(view, true);
    view->Release();
    EXPECT_EQ(window->SetOrderZ(level), S_OK);
    EXPECT_EQ(window->Show(true), S_OK);
    Pump();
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

}  // namespace
}  // namespace UI
}  // namespace Helvar
