// The launcher on a private display with a window manager, over a root
// painted #204080, on the real animation clock: the hotkey shows it full
// screen above the others and active, the desktop shows through dimmed by
// the background density, a second press hides it (but not a quick second
// press that belongs to the show), a hotkey held elsewhere
// only warns, and a change of the monitors hides it; and, on the
// hand-driven clock, each step of the show's fade on the screen. Rows run
// with and without a compositor.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/log.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "core/sound/tests/MemoryConfig.h"
#include "helvar/CoreSettings.h"
#include "helvar/Log.h"
#include "platform/hotkey/GlobalHotkey.h"
#include "platform/window/tests/NoRender.h"
#include "platform/window/tests/ServerSpacedPresses.h"
#include "platform/window/tests/XSession.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "shell/desktop/tests/LauncherFixture.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar::UI::test {
namespace {

using hlv::platform::testing::PressAltSTwice;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::TakeScreenshot;

// Runs the toolkit until `done` or the deadline (generous: CI runs many
// displays at once, and with every core busy the window manager and the
// compositor of a display may take more than 15 s to restack and repaint).
template <class Done>
bool WaitUntil(Done done, int ms = 60000) {
  return hlv::platform::testing::PollUntil(
      done,
      [] {
        gdk_display_sync(gdk_display_get_default());
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      },
      ms / 1000.0);
}

bool Near(std::uint32_t rgb, int r, int g, int b, int tolerance) {
  return std::abs(int(rgb >> 16 & 0xFF) - r) <= tolerance && std::abs(int(rgb >> 8 & 0xFF) - g) <= tolerance &&
         std::abs(int(rgb & 0xFF) - b) <= tolerance;
}

class LauncherScreenTest : public LauncherFixture {
 protected:
  LauncherScreenTest() : LauncherFixture(Clock::kReal) {}
  void SetUp() override {
    LauncherFixture::SetUp();
    // The 2D launcher with the default density (150).
    CoreSettings::Appearance::LaunchMode.Write(config_, false);
    launcher().Config(config_);
  }
  std::string Property(const std::string& name) { return ProgramOutput({"xprop", "-id", XId(launcher()), name}); }
  std::string Geometry() { return ProgramOutput({"xwininfo", "-id", XId(launcher())}); }
  bool Idle() { return launcher().GetState() == Launcher::IDLE; }

 private:
  Helvar::test::MemoryConfig config_;
};

TEST_F(LauncherScreenTest, TheHotkeyShowsTheLauncherOverTheDimmedDesktopAndHidesItAgain) {
  hlv::platform::testing::ExpectCompositor();
  ASSERT_TRUE(hlv::platform::RegisterHotKey(&launcher(), 0, hlv::platform::hotkey_modifier::kAlt, 'S'));
  ASSERT_EQ(RunProgram({"xdotool", "key", "alt+s"}), 0);
  ASSERT_TRUE(WaitUntil([&] { return launcher().IsShown() && Idle(); })) << "the launcher showed";
  // The window manager maps it in its own time.
  EXPECT_TRUE(WaitUntil([&] { return Geometry().find("Map State: IsViewable") != std::string::npos; })) << Geometry();

  const std::string geometry = Geometry();
  EXPECT_NE(geometry.find("\"ZAQ Utils - Launcher\""), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Width: 1280"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Height: 1024"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Absolute upper-left X:  0"), std::string::npos) << geometry;
  EXPECT_TRUE(WaitUntil([&] { return Property("_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") != std::string::npos; }))
      << Property("_NET_WM_STATE");
  EXPECT_EQ(Property("_NET_WM_STATE").find("FULLSCREEN"), std::string::npos);
  EXPECT_EQ(Property("_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos) << "the launcher is on the task bar";
  const std::string id = XId(launcher());
  EXPECT_TRUE(WaitUntil([&] {
    const std::string active = ProgramOutput({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(id));
    return active.find(hex) != std::string::npos;
  })) << ProgramOutput({"xprop", "-root", "_NET_ACTIVE_WINDOW"});

  // #204080 under black at density 150: (32, 64, 128) x 105 / 255.
  std::uint32_t pixel = 0;
  EXPECT_TRUE(WaitUntil([&] {
    pixel = TakeScreenshot(600, 500, 1, 1).At(0, 0);
    return Near(pixel, 13, 26, 53, 2);
  })) << std::hex << pixel;

  ASSERT_EQ(RunProgram({"xdotool", "key", "alt+s"}), 0);
  ASSERT_TRUE(WaitUntil([&] { return !launcher().IsShown() && Idle(); })) << "the second press hid it";
  EXPECT_TRUE(WaitUntil([&] { return Geometry().find("IsUnMapped") != std::string::npos; })) << Geometry();
  EXPECT_TRUE(WaitUntil([&] { return Near(TakeScreenshot(600, 500, 1, 1).At(0, 0), 0x20, 0x40, 0x80, 2); }))
      << "the desktop is back";
  hlv::platform::UnregisterHotKey(&launcher(), 0);
}

// A second press within the show animation's time belongs to the show,
// whenever it is taken: a slow show (a loaded machine, a busy window
// manager) that lets the animation end first must not turn it into a hide.
TEST_F(LauncherScreenTest, TwoQuickPressesOfTheHotkeyLeaveTheLauncherShown) {
  ASSERT_TRUE(hlv::platform::RegisterHotKey(&launcher(), 0, hlv::platform::hotkey_modifier::kAlt, 'S'));
  for (const unsigned long gap : {0ul, 20ul, 50ul, 100ul}) {
    PressAltSTwice(gap);
    // Both presses are at the server now: one more turn takes them in.
    int turns = 0;
    WaitUntil([&] { return turns++ == 1; });
    EXPECT_TRUE(WaitUntil([&] {
      return launcher().IsShown() && Idle() && Geometry().find("Map State: IsViewable") != std::string::npos;
    })) << "gap " << gap << " ms: the launcher is not shown and settled";
    launcher().ShowLauncher(false);
    ASSERT_TRUE(WaitUntil([&] { return !launcher().IsShown() && Idle(); })) << "gap " << gap << " ms";
  }
  hlv::platform::UnregisterHotKey(&launcher(), 0);
}

// Openbox lifts the active launcher (undecorated, filling its monitor) over
// the whole above band; the windows of higher levels (menus, panels,
// boxes, pop-ups) must stay on top of it and undimmed, those shown before
// it and those shown while it is up, at its first show and at the next.
TEST_F(LauncherScreenTest, WindowsOfHigherLevelsStayAboveTheActiveLauncher) {
  auto showAt = [](int x) {
    Window* window = Window::CreateInstance(nullptr, Point{x, 300}, Size{80, 80}, L"level", &HLV_MODULE);
    View* view = View::CreateInstance(Rect{0, 0, 80, 80}, L"content", 0, nullptr, &HLV_MODULE);
    view->SetBackground(Color(0xF0, 0xF0, 0xF0));
    window->SetContentView(view, true);
    view->Release();
    window->SetOrderZ(1100);
    window->Show(true);
    return window;
  };
  Window* before = showAt(300);
  Window* during = nullptr;
  for (const char* show : {"first show", "next show"}) {
    launcher().ShowLauncher(true);
    ASSERT_TRUE(WaitUntil([&] { return launcher().IsShown() && Idle(); })) << show;
    if (!during) during = showAt(500);
    using hlv::platform::testing::PlaceOf;
    using hlv::platform::testing::StackingOrder;
    for (Window* window : {before, during}) {
      const std::string id = XId(*window->GetImplWindow());
      EXPECT_TRUE(WaitUntil([&] {
        const auto order = StackingOrder();
        return PlaceOf(order, XId(launcher())) >= 0 && PlaceOf(order, id) > PlaceOf(order, XId(launcher()));
      })) << show << ": window " << id << " above launcher " << XId(launcher());
      Point at;
      window->GetPosition(at);
      std::uint32_t pixel = 0;
      EXPECT_TRUE(WaitUntil([&] {
        pixel = TakeScreenshot(at.x + 40, at.y + 40, 1, 1).At(0, 0);
        return Near(pixel, 0xF0, 0xF0, 0xF0, 3);
      })) << show << ": " << std::hex << pixel << " at " << std::dec << at.x;
    }
    launcher().ShowLauncher(false);
    ASSERT_TRUE(WaitUntil([&] { return !launcher().IsShown() && Idle(); })) << show;
  }
  before->Destroy();
  during->Destroy();
}

TEST_F(LauncherScreenTest, AHotkeyHeldByAnotherProgramOnlyWarns) {
  Display* other = XOpenDisplay(nullptr);
  ASSERT_TRUE(other);
  XGrabKey(other, XKeysymToKeycode(other, XK_s), Mod1Mask, DefaultRootWindow(other), False, GrabModeAsync,
           GrabModeAsync);
  XSync(other, False);
  {
    wxLogNull quiet;
    EXPECT_FALSE(hlv::platform::RegisterHotKey(&launcher(), 0, hlv::platform::hotkey_modifier::kAlt, 'S'));
  }
  launcher().ShowLauncher(true);
  EXPECT_TRUE(WaitUntil([&] { return launcher().IsShown() && Idle(); })) << "the launcher works on";
  XCloseDisplay(other);
}

// The show's fade on the hand-driven clock, on the screen step by step.
class LauncherFadeTest : public LauncherFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    CoreSettings::Appearance::LaunchMode.Write(config_, false);
    launcher().Config(config_);
  }

 private:
  Helvar::test::MemoryConfig config_;
};

// Each step dims the desktop by the fade's alpha at that time, in the first
// show and in a later one, whose window already holds the canvas and is
// sent a new opacity alone; nothing shows before the first step nor stays
// after the hide. Without a compositor the X server keeps the desktop's
// picture and dims it; a server without RENDER cannot, and the launcher
// dims a picture it read itself (first, as a server keeps what it once
// made).
TEST_F(LauncherFadeTest, EachStepOfTheShowDimsTheDesktopByTheFadesAlpha) {
  auto expectDimmed = [](int alpha, const std::string& step) {
    // #204080 under the black canvas at the window's opacity.
    const auto dim = [alpha](int channel) { return channel * (255 - alpha) / 255; };
    std::uint32_t pixel = 0;
    EXPECT_TRUE(WaitUntil([&] {
      pixel = TakeScreenshot(600, 500, 1, 1).At(0, 0);
      return Near(pixel, dim(0x20), dim(0x40), dim(0x80), 2);
    })) << step << ": alpha " << alpha << ", screen " << std::hex << pixel;
  };
  for (const std::string show : {"first show, no RENDER", "second show", "third show"}) {
    {
      std::optional<hlv::platform::testing::NoRender> refused;
      if (show.find("no RENDER") != std::string::npos) refused.emplace();
      launcher().ShowLauncher(true);
      Pump();
    }
    expectDimmed(0, show + " before the first step");
    // The fade runs from 0 to the density (150) over 250 ms.
    Advance(50);
    expectDimmed(30, show + " at 50 ms");
    Advance(75);
    expectDimmed(75, show + " at 125 ms");
    RunAnimation();
    expectDimmed(150, show + " at the end");
    launcher().ShowLauncher(false);
    RunAnimation();
    ASSERT_FALSE(launcher().IsShown());
    expectDimmed(0, show + " hidden again");
  }
}

// The desktop the launcher dims is the one under it at each show: a patch
// of another colour at each, in the upper half of the screen.
TEST_F(LauncherFadeTest, EachShowDimsTheDesktopAsItIsThen) {
  using hlv::platform::testing::Picture;
  const wxPoint at(300, 200);
  // Made at its size: a window manager slow to take the size asked later
  // would map it at the toolkit's default one first.
  auto& patch = *new hlv::platform::LayeredFrame(nullptr, "desktop patch", at, wxSize(240, 160));
  auto expectAt = [](int x, int y, std::uint32_t rgb, int alpha, const std::string& what) {
    const auto dim = [alpha](std::uint32_t channel) { return int(channel) * (255 - alpha) / 255; };
    std::uint32_t pixel = 0;
    EXPECT_TRUE(WaitUntil([&] {
      pixel = TakeScreenshot(x, y, 1, 1).At(0, 0);
      return Near(pixel, dim(rgb >> 16 & 0xFF), dim(rgb >> 8 & 0xFF), dim(rgb & 0xFF), 2);
    })) << what << ": alpha " << alpha << ", screen " << std::hex << pixel;
  };
  bool first = true;
  for (const std::uint32_t colour : {0xFFC08020u, 0xFF30D0A0u}) {
    SCOPED_TRACE("patch " + std::to_string(colour));
    const Picture picture(240, 160, colour);
    patch.Push(picture.View(), at, 255);
    if (first) hlv::platform::testing::ShowViewable(patch);
    first = false;
    hlv::platform::testing::Settle();
    // Mapped is not yet placed: under load the window manager reported the
    // patch at 0, 0 for a while after mapping it at its place.
    hlv::platform::testing::ScreenBox box;
    ASSERT_TRUE(WaitUntil([&] {
      box = hlv::platform::testing::WindowBox(XId(patch));
      return box.x == at.x && box.y == at.y && box.width == 240;
    })) << box;
    const int inside_x = box.x + 120, inside_y = box.y + 80, below_y = box.y + box.height + 100;
    // The patch on the screen before the launcher shows. A compositor that
    // learns of a new window late (xcompmgr starts following its changes
    // when it reads of the window) never shows what the window drew before:
    // the patch is pushed again until the screen shows it.
    ASSERT_TRUE(WaitUntil([&] {
      if (Near(TakeScreenshot(inside_x, inside_y, 1, 1).At(0, 0), colour >> 16 & 0xFF, colour >> 8 & 0xFF,
               colour & 0xFF, 2))
        return true;
      patch.Push(picture.View(), at, 255);
      return false;
    })) << "the patch shows";
    launcher().ShowLauncher(true);
    Pump();
    expectAt(inside_x, inside_y, colour, 0, "the patch before the first step");
    RunAnimation();
    expectAt(inside_x, inside_y, colour, 150, "the patch shown");
    expectAt(inside_x, below_y, 0x204080, 150, "below the patch shown");
    launcher().ShowLauncher(false);
    RunAnimation();
  }
  patch.Destroy();
}

TEST_F(LauncherScreenTest, AChangeOfTheDisplaysHidesTheLauncher) {
  launcher().ShowLauncher(true);
  ASSERT_TRUE(WaitUntil([&] { return launcher().IsShown() && Idle(); }));
  // This X server offers one mode and no way to change it (xrandr's mode
  // and monitor requests are refused or announce nothing), so the
  // toolkit's signal that the monitors changed is raised here directly.
  g_signal_emit_by_name(gdk_screen_get_default(), "monitors-changed");
  EXPECT_TRUE(WaitUntil([&] { return !launcher().IsShown(); })) << "the launcher hid";
}

}  // namespace
}  // namespace Helvar::UI::test
