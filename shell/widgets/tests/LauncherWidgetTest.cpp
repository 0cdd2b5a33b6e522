// The launcher's widgets as real windows with the program's pictures: where
// they map, that they leave the focus alone, what a click on each does and
// the context menu chosen by its mnemonics.
#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "helvar/Resources.h"
#include "helvar/ui/Window.h"
#include "shell/widgets/LauncherMenu.h"
#include "shell/widgets/LauncherWidget.h"
#include "shell/widgets/LauncherWidgetHost.h"
#include "ui/window/WindowImpl.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar {
namespace UI {
namespace {

using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;
using test::Pump;
using test::XId;

template <typename Done>
bool WaitFor(Done done, double seconds = 20) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump();
  }
  return true;
}

class RecordingHost final : public LauncherWidgetHost {
 public:
  explicit RecordingHost(wxFrame& frame) : frame_(frame) {}
  bool IsIdle() override { return idle; }
  void HideLauncher() override { calls.push_back("hide"); }
  wxWindow& LauncherWindow() override { return frame_; }
  int GetOrderZ() override { return level; }
  void SetAlwaysOnTop(bool on) override { calls.push_back(on ? "on top" : "not on top"); }
  bool IsLocked() override { return locked; }
  void EnterLockMode(bool lock) override { calls.push_back(lock ? "lock" : "unlock"); }
  void CloseLauncher() override { calls.push_back("close"); }

  bool idle = true;
  int level = 1000;
  bool locked = false;
  std::vector<std::string> calls;

 private:
  wxFrame& frame_;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

Geometry GeometryOf(const std::string& id) {
  std::istringstream text(ProgramOutput({"xwininfo", "-id", id}));
  Geometry g;
  for (std::string line; std::getline(text, line);) {
    auto value = [&](const char* key, int& into) {
      const auto at = line.find(key);
      if (at != std::string::npos) into = std::atoi(line.c_str() + at + std::string(key).size());
    };
    value("Absolute upper-left X:", g.x);
    value("Absolute upper-left Y:", g.y);
    value("Width:", g.width);
    value("Height:", g.height);
  }
  return g;
}

std::string ProgramFolder() { return std::getenv("HLV_PROGRAM_DIR"); }

// The launcher stand-in is painted in one colour of its own, which shows
// through the widget's transparent edges.
constexpr std::uint32_t kStandInColour = 0x204080;

class LauncherWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wxTheApp->Bind(wxEVT_IDLE, &Window::HandleIdle);
    frame_ = new wxFrame(nullptr, wxID_ANY, "launcher stand-in", wxPoint(0, 0), wxSize(900, 700));
    frame_->SetBackgroundColour(wxColour(kStandInColour >> 16, (kStandInColour >> 8) & 0xFF, kStandInColour & 0xFF));
    frame_->Show();
    host_ = std::make_unique<RecordingHost>(*frame_);
    frame_->Bind(wxEVT_MENU_OPEN, &LauncherWidgetTest::OnMenuOpen, this);
    ASSERT_TRUE(WaitFor([&] { return frame_->IsShownOnScreen() && GeometryOf(XId(*frame_)).width > 0; }));
  }
  void TearDown() override {
    widgets_.reset();
    host_.reset();
    frame_->Destroy();
    Pump();
    wxTheApp->Unbind(wxEVT_IDLE, &Window::HandleIdle);
  }
  void OnMenuOpen(wxMenuEvent& event) {
    event.Skip();
    menuOpened_ = true;
    if (wxMenu* menu = event.GetMenu())
      for (int id : {ID_LAUNCHER_ON_TOP, ID_LAUNCHER_LOCK})
        if (wxMenuItem* item = menu->FindItem(id)) marks_[id] = item->IsChecked();
  }
  void MakeWidgets(const std::string& folder) {
    widgets_ = std::make_unique<LauncherWidgets>(*host_, wxString::FromUTF8(folder));
  }
  // Moves the pointer to the middle of a shown widget.
  static void PointAt(LauncherWidget& widget) {
    const Geometry g = GeometryOf(XId(*widget.GetWindow()->GetImplWindow()));
    RunProgram({"xdotool", "mousemove", std::to_string(g.x + g.width / 2), std::to_string(g.y + g.height / 2)});
  }
  static void Click(LauncherWidget& widget) {
    PointAt(widget);
    RunProgram({"xdotool", "click", "1"});
  }

  wxFrame* frame_ = nullptr;
  std::unique_ptr<RecordingHost> host_;
  std::unique_ptr<LauncherWidgets> widgets_;
  bool menuOpened_ = false;
  std::map<int, bool> marks_;
};

TEST_F(LauncherWidgetTest, WidgetsMapInTheTopCornersAboveAndLeaveTheFocusAlone) {
  MakeWidgets(ProgramFolder());
  const std::string active = XId(*frame_) + "\n";
  ASSERT_TRUE(WaitFor([&] { return ProgramOutput({"xdotool", "getactivewindow"}) == active; }))
      << "the launcher's stand-in never became active";
  widgets_->Show(Rect{100, 50, 800, 600}, false);
  const std::string menu = XId(*widgets_->Menu().GetWindow()->GetImplWindow());
  ASSERT_TRUE(WaitFor([&] { return GeometryOf(menu).x == 132; })) << "menu widget at " << GeometryOf(menu).x;
  EXPECT_EQ(GeometryOf(menu).y, 82);
  EXPECT_EQ(GeometryOf(menu).width, 32);
  EXPECT_FALSE(widgets_->Close().GetWindow()->IsShown()) << "the close widget is for touch-friendly mode only";
  EXPECT_NE(ProgramOutput({"xprop", "-id", menu, "_NET_WM_STATE"}).find("_NET_WM_STATE_ABOVE"), std::string::npos);

  widgets_->Hide();
  widgets_->Show(Rect{100, 50, 800, 600}, true);
  const std::string close = XId(*widgets_->Close().GetWindow()->GetImplWindow());
  ASSERT_TRUE(WaitFor([&] { return GeometryOf(close).x == 100 + 800 - (32 + 32); }));
  EXPECT_EQ(GeometryOf(close).y, 82);
  Pump();
  EXPECT_EQ(ProgramOutput({"xdotool", "getactivewindow"}), active);
}

TEST_F(LauncherWidgetTest, WithoutTheProgramFolderAWidgetHasNoButton) {
  MakeWidgets("");
  widgets_->Build();
  ASSERT_NE(widgets_->Menu().GetWindow(), nullptr);
  EXPECT_EQ(widgets_->Menu().GetWindow()->GetContentView(), nullptr);
  Size size;
  widgets_->Menu().GetWindow()->GetSize(size);
  EXPECT_LE(size.width, 1);
}

TEST_F(LauncherWidgetTest, CloseWidgetHidesAnIdleLauncherOnly) {
  MakeWidgets(ProgramFolder());
  widgets_->Show(Rect{100, 50, 800, 600}, true);
  LauncherWidget& close = widgets_->Close();
  ASSERT_TRUE(WaitFor([&] { return GeometryOf(XId(*close.GetWindow()->GetImplWindow())).x == 836; }));
  host_->idle = false;
  Click(close);
  WaitFor([&] { return !host_->calls.empty(); }, 1.5);
  EXPECT_TRUE(host_->calls.empty()) << "hid while animating";
  host_->idle = true;
  Click(close);
  ASSERT_TRUE(WaitFor([&] { return !host_->calls.empty(); }, 10));
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"hide"}));
}

// Types `key` into the menu once it has opened; `away` first takes the
// pointer off the widget, as a hand going for the items does while the menu
// holds the pointer.
class MenuKeys : public wxTimer {
 public:
  MenuKeys(const bool& opened, std::string key, bool away) : opened_(opened), key_(std::move(key)), away_(away) {}
  void Notify() override {
    if (opened_ && !sent_) {
      sent_ = true;
      if (away_)
        RunProgram({"xdotool", "mousemove", "600", "600", "key", key_});
      else
        RunProgram({"xdotool", "key", key_});
    }
  }

 private:
  const bool& opened_;
  std::string key_;
  bool away_;
  bool sent_ = false;
};

TEST_F(LauncherWidgetTest, MenuWidgetOpensTheContextMenuWithItsMarksAndLooksNormalAfter) {
  MakeWidgets(ProgramFolder());
  RunProgram({"xdotool", "mousemove", "600", "600"});
  widgets_->Show(Rect{100, 50, 800, 600}, false);
  LauncherWidget& menu = widgets_->Menu();
  ASSERT_TRUE(WaitFor([&] { return GeometryOf(XId(*menu.GetWindow()->GetImplWindow())).x == 132; }));
  const Geometry at = GeometryOf(XId(*menu.GetWindow()->GetImplWindow()));
  auto look = [&] { return hlv::platform::testing::TakeScreenshot(at.x, at.y, at.width, at.height).rgb; };
  // Under load the stand-in may reach the screen after the widget: a look
  // taken before would show the bare root through the widget's edges.
  ASSERT_TRUE(WaitFor([&] {
    const auto beside = hlv::platform::testing::TakeScreenshot(at.x - 2, at.y, 1, 1);
    return beside.width == 1 && beside.At(0, 0) == kStandInColour;
  })) << "the launcher stand-in never showed beside the widget";
  // Two equal looks in a row: the widget has settled.
  auto settledLook = [&](std::vector<std::uint8_t>& settled) {
    std::vector<std::uint8_t> previous;
    return WaitFor([&] {
      previous = settled;
      settled = look();
      return !settled.empty() && settled == previous;
    });
  };
  std::vector<std::uint8_t> normal, hover;
  ASSERT_TRUE(settledLook(normal));
  PointAt(menu);
  ASSERT_TRUE(WaitFor([&] { return look() != normal; })) << "no hover look";
  ASSERT_TRUE(settledLook(hover));
  struct Case {
    const char* name;
    const char* key;
    bool away;  // the pointer leaves the widget while the menu is up
    int level;
    bool locked;
    std::vector<std::string> calls;
  };
  // A case where the pointer stays is followed by a click on the same point,
  // which the window hears without a move.
  const Case cases[] = {
      {"on top, unchecked", "t", false, 1000, false, {"not on top"}},
      {"not on top, checked", "t", true, 0, false, {"on top"}},
      {"lock", "l", false, 0, false, {"lock"}},
      {"unlock", "l", true, 0, true, {"unlock"}},
      {"preference without its frame only hides", "p", false, 1000, false, {"hide"}},
      {"exit", "e", true, 1000, false, {"close"}},
  };
  for (const Case& c : cases) {
    host_->calls.clear();
    host_->level = c.level;
    host_->locked = c.locked;
    menuOpened_ = false;
    marks_.clear();
    MenuKeys keys(menuOpened_, c.key, c.away);
    keys.Start(50);
    Click(menu);
    EXPECT_TRUE(WaitFor([&] { return host_->calls.size() >= c.calls.size(); }, 10)) << c.name;
    keys.Stop();
    EXPECT_TRUE(menuOpened_) << c.name;
    EXPECT_EQ(marks_[ID_LAUNCHER_ON_TOP], c.level != 0) << c.name;
    EXPECT_EQ(marks_[ID_LAUNCHER_LOCK], c.locked) << c.name;
    EXPECT_EQ(host_->calls, c.calls) << c.name;
  }
  // The pointer gone and the widgets hidden and shown again, as with the
  // launcher's next show: no hover or pressed look is left, and the pointer
  // back over the widget lights it again.
  RunProgram({"xdotool", "mousemove", "600", "600"});
  widgets_->Hide();
  ASSERT_TRUE(WaitFor([&] { return !menu.GetWindow()->GetImplWindow()->IsShownOnScreen(); }));
  widgets_->Show(Rect{100, 50, 800, 600}, false);
  EXPECT_TRUE(WaitFor([&] { return look() == normal; }, 10)) << "the widget kept the look the menu left";
  PointAt(menu);
  EXPECT_TRUE(WaitFor([&] { return look() == hover; }, 10)) << "the pointer back over the widget did not light it";
}

TEST_F(LauncherWidgetTest, NoMenuUnderAModalWindow) {
  MakeWidgets(ProgramFolder());
  widgets_->Show(Rect{100, 50, 800, 600}, false);
  LauncherWidget& menu = widgets_->Menu();
  ASSERT_TRUE(WaitFor([&] { return GeometryOf(XId(*menu.GetWindow()->GetImplWindow())).x == 132; }));
  wxWindow modal;  // only its address matters
  g_modal_reference = &modal;
  Click(menu);
  WaitFor([&] { return menuOpened_; }, 1.5);
  g_modal_reference = nullptr;
  EXPECT_FALSE(menuOpened_);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
