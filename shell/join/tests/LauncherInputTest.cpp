// The launcher joined with its input side on a private display with a
// window manager and a compositor, on a hand-driven animation clock: the
// hide click on its background, the touch-friendly close widget, the
// display space sliding a menu window, and the on-top switch.
#include <wx/app.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <regex>
#include <thread>
#include <string>
#include <vector>

#include "core/sound/tests/MemoryConfig.h"
#include "helvar/CoreSettings.h"
#include "helvar/Resources.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "platform/window/tests/XSession.h"
#include "shell/desktop/tests/LauncherFixture.h"
#include "shell/join/LauncherInputSide.h"
#include "shell/popups/ProgramPictures.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar::UI::test {
namespace {

using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::Settle;

struct XGeometry {
  int x = -1, y = -1, width = -1, height = -1;
};

// Where the server has a toolkit window, as xwininfo tells it.
XGeometry XWindowInfo(const wxWindow& window) {
  XGeometry g;
  const std::string text = ProgramOutput({"xwininfo", "-id", XId(window)});
  std::smatch m;
  if (std::regex_search(text, m, std::regex("Absolute upper-left X:\\s+(-?\\d+)"))) g.x = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Absolute upper-left Y:\\s+(-?\\d+)"))) g.y = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Width:\\s+(\\d+)"))) g.width = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Height:\\s+(\\d+)"))) g.height = std::stoi(m[1]);
  return g;
}

bool IsMapped(const wxWindow& window) {
  return ProgramOutput({"xwininfo", "-id", XId(window)}).find("IsViewable") != std::string::npos;
}

// Runs the toolkit until `done` holds or `seconds` pass; whether it held.
bool PumpUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A real left click at screen (x, y).
void Click(int x, int y) {
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}), 0);
}

class LauncherInputTest : public LauncherFixture {
 protected:
  void SetUp() override {
    SetProgramFolderForTesting(wxString::FromUTF8(std::getenv("HLV_PROGRAM_DIR")));
    LauncherFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(input_.Initial());
  }
  void TearDown() override {
    input_.Cleanup();
    LauncherFixture::TearDown();
    SetProgramFolderForTesting(wxString());
  }

  // The settings with `touchFriendly`; every other value its default (the
  // background dense enough to take the mouse).
  void Configure(bool touchFriendly) {
    Helvar::test::MemoryConfig config;
    CoreSettings::General::TouchFriendly.Write(config, touchFriendly);
    launcher().Config(config);
  }
  // Ticks a display-space slide to its end (the launcher stays idle).
  void Slide() {
    for (int tick = 0; tick < 50; ++tick) Advance(10);
    Pump();
  }
  void HideFully() {
    launcher().ShowLauncher(false);
    RunAnimation();
  }

  LauncherInputSide input_;
};

TEST_F(LauncherInputTest, ALeftClickOnTheBackgroundHidesAnIdleLauncherUnlessTouchFriendly) {
  struct Row {
    const char* name;
    bool touchFriendly;
    std::vector<std::string> buttons;  // xdotool's words after a move to (640, 700)
    bool hides;
  };
  const std::vector<std::string> click = {"click", "1"};
  // Left held, right pressed, then the left release the gesture hook sends
  // while the right button is still down, the right release and the user's
  // own left release (which the server drops: the left is up already).
  const std::vector<std::string> rocker = {"mousedown", "1", "mousedown", "3", "mouseup", "1",
                                           "mouseup",   "3", "mouseup",   "1"};
  for (const Row& row : {Row{"mouse mode", false, click, true}, Row{"touch-friendly mode", true, click, false},
                         Row{"a rocker gesture is no click", false, rocker, false}}) {
    Configure(row.touchFriendly);
    ShowFully();
    ASSERT_EQ(launcher().GetState(), Launcher::IDLE) << row.name;
    // The window manager maps the launcher in its own time; a click before
    // it does reaches the root window.
    ASSERT_TRUE(PumpUntil([this] { return IsMapped(launcher()); }, 10)) << row.name;
    std::vector<std::string> command = {"xdotool", "mousemove", "640", "700"};
    command.insert(command.end(), row.buttons.begin(), row.buttons.end());
    ASSERT_EQ(RunProgram(command), 0) << row.name;
    // A click that hides does it at once; one that does not is given as long.
    const bool hid = PumpUntil([this] { return launcher().GetState() == Launcher::HIDING; }, row.hides ? 10 : 1.5);
    EXPECT_EQ(hid, row.hides) << row.name;
    RunAnimation();
    EXPECT_EQ(launcher().IsShown(), !row.hides) << row.name;
    if (launcher().IsShown()) HideFully();
  }
}

TEST_F(LauncherInputTest, TouchFriendlyModeMapsTheCloseWidgetTopRightAndItHidesTheLauncher) {
  Configure(true);
  ShowFully();
  Window* close = input_.GetWidgets()->Close().GetWindow();
  Window* menu = input_.GetWidgets()->Menu().GetWindow();
  ASSERT_TRUE(close && close->GetImplWindow() && menu && menu->GetImplWindow());
  // The window manager maps what we show in its own time.
  ASSERT_TRUE(PumpUntil([&] { return IsMapped(*close->GetHandle()); }, 10))
      << "the close widget is up once the show has ended";
  const XGeometry at = XWindowInfo(*close->GetHandle());
  const int margin = static_cast<int>(32 * HLV_FACTOR_SCALE);
  EXPECT_EQ(at.x, 1280 - (at.width + margin));
  EXPECT_EQ(at.y, margin);
  const XGeometry menuAt = XWindowInfo(*menu->GetHandle());
  EXPECT_EQ(menuAt.x, margin);
  EXPECT_EQ(menuAt.y, margin);

  Click(at.x + at.width / 2, at.y + at.height / 2);
  EXPECT_TRUE(PumpUntil([this] { return launcher().GetState() == Launcher::HIDING; }, 10));
  RunAnimation();
  EXPECT_FALSE(launcher().IsShown());
  EXPECT_FALSE(IsMapped(*close->GetHandle())) << "the widgets go with the launcher";

  Configure(false);
  ShowFully();
  EXPECT_FALSE(IsMapped(*close->GetHandle())) << "mouse mode has no close widget";
  EXPECT_TRUE(PumpUntil([&] { return IsMapped(*menu->GetHandle()); }, 10));
}

TEST_F(LauncherInputTest, DisplaySpaceSlidesTheMenuWindowsAndIsRefusedWhenItCannotMove) {
  Configure(false);
  Window* child = Window::CreateInstance(launcher().GetRootWindow(), Point{100, 300}, Size{60, 40}, L"menu",
                                         &HLV_MODULE);
  ASSERT_TRUE(child && child->GetImplWindow());
  View* view = View::CreateInstance(Rect{0, 0, 60, 40}, L"content", 0, nullptr, &HLV_MODULE);
  view->SetBackground(Color(0x40, 0x80, 0xC0));
  child->SetContentView(view, true);
  view->Release();

  EXPECT_FALSE(launcher().RequestDisplaySpace(Rect{1250, 0, 40, 40})) << "hidden";
  ShowFully();
  child->Show(true);
  // The window manager places a window in its own time.
  const auto childAt = [child](int x) {
    return PumpUntil([child, x] { return XWindowInfo(*child->GetHandle()).x == x; }, 5);
  };
  ASSERT_TRUE(childAt(100)) << XWindowInfo(*child->GetHandle()).x;

  EXPECT_TRUE(launcher().RequestDisplaySpace(Rect{100, 0, 200, 40})) << "inside: nothing moves";
  EXPECT_EQ(launcher().GetDisplaySpace(), (Rect{0, 0, 1280, 1024}));

  // 10 pixels past the right edge: the space moves 10 + 50 x scale right and
  // the scene as far left.
  const int shift = 10 + static_cast<int>(50 * HLV_FACTOR_SCALE);
  EXPECT_TRUE(launcher().RequestDisplaySpace(Rect{1250, 0, 40, 40}));
  Slide();
  EXPECT_EQ(launcher().GetDisplaySpace().x, shift);
  EXPECT_TRUE(childAt(100 - shift)) << XWindowInfo(*child->GetHandle()).x;

  // Giving the room back slides the scene home again, up to the space's
  // right edge on the window's last column.
  EXPECT_TRUE(launcher().DiscardDisplaySpace(Rect{1250, 0, 40, 40}));
  Slide();
  EXPECT_EQ(launcher().GetDisplaySpace().x, -1);
  EXPECT_TRUE(childAt(101)) << XWindowInfo(*child->GetHandle()).x;

  launcher().ShowLauncher(false);
  ASSERT_EQ(launcher().GetState(), Launcher::HIDING);
  EXPECT_FALSE(launcher().RequestDisplaySpace(Rect{1250, 0, 40, 40})) << "hiding";
  EXPECT_FALSE(launcher().DiscardDisplaySpace(Rect{1250, 0, 40, 40})) << "hiding";
  RunAnimation();
  child->Destroy();
}

TEST_F(LauncherInputTest, AlwaysOnTopOffClearsAboveAndOnPutsItBack) {
  Configure(false);
  ShowFully();
  const auto above = [this] {
    return ProgramOutput({"xprop", "-id", XId(launcher()), "_NET_WM_STATE"}).find("_NET_WM_STATE_ABOVE") !=
           std::string::npos;
  };
  // The window manager changes the state when it gets to each request,
  // which under load may be after the show has ended.
  ASSERT_TRUE(hlv::platform::testing::PollUntil(above, [] { Settle(); }, 10)) << "not above after the show";
  EXPECT_EQ(input_.GetOrderZ(), 1000);
  input_.SetAlwaysOnTop(false);
  Settle();
  EXPECT_EQ(input_.GetOrderZ(), 0);
  EXPECT_TRUE(hlv::platform::testing::PollUntil([&] { return !above(); }, [] { Settle(); }, 10)) << "still above";
  input_.SetAlwaysOnTop(true);
  Settle();
  EXPECT_EQ(input_.GetOrderZ(), 1000);
  EXPECT_TRUE(hlv::platform::testing::PollUntil(above, [] { Settle(); }, 10)) << "not above again";
}

}  // namespace
}  // namespace Helvar::UI::test
