// zaq-utils under a window manager, driven by real keys and buttons
// (xdotool): the configured hotkey toggles the launcher with its own
// combination only, whatever the lock keys; the rocker gesture asks for the
// launcher once moved far enough and releases the left button in the window
// under the pointer; an excluded program pauses the gestures. A window of
// xev under the pointer tells what reached the desktop, and a state-recording
// plug-in what the program announced.
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <thread>

#include "launcher/tests/GlobalInput.h"
#include "platform/process/tests/ChildProcess.h"

// Last: Xlib's macros (None, Status, Bool) would break the headers above.
#include "platform/window/tests/ServerSpacedPresses.h"

namespace {

using namespace global_input;
using hlv::testing::Child;
using hlv::platform::testing::PressAltSTwice;

// Makes the window named exactly `name` the active one; true once the
// window manager says it is. xdotool's search dies of an X error when a
// window goes away while it walks the tree, so it is asked again.
bool ActivateWindow(const std::string& name) {
  return WaitUntil([&] {
    RunProgram({"xdotool", "search", "--name", "^" + name + "$", "windowactivate", "--sync"});
    std::string active = ProgramOutput({"xdotool", "getactivewindow", "getwindowname"});
    while (!active.empty() && active.back() == '\n') active.pop_back();
    return active == name;
  });
}

std::int64_t MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// An xev window (xev writes each event as it comes): where the desktop's
// keys and buttons land when the program does not take them.
class EventWindow {
 public:
  EventWindow(const std::string& log, int x, int y, int width, int height)
      : log_(log),
        xev_({"xev", "-name", "Hotkey Test Window", "-geometry",
              std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                  std::to_string(y),
              "-event", "button", "-event", "keyboard"},
             log) {}
  bool Up() const { return xev_.pid() > 0 && WaitUntil([] { return Visible("Hotkey Test Window"); }); }
  bool Activate() const { return ActivateWindow("Hotkey Test Window"); }
  // Presses of keys other than modifiers and locks that reached the window.
  int KeyPresses() const {
    static const std::regex press("KeyPress event[^\\n]*\\n[^\\n]*\\n[^\\n]*keysym 0x[0-9a-f]+, (\\w+)\\)");
    static const std::regex modifier("(Shift|Control|Alt|Super|Meta|Caps|Num)_?.*");
    return Count(press, [](const std::smatch& m) { return !std::regex_match(m[1].str(), modifier); });
  }
  // Left releases that came while the right button was held: the release
  // the rocker sends (xdotool's own come after the right release).
  int LeftReleasesUnderRightButton() const {
    static const std::regex release("ButtonRelease event[^\\n]*\\n[^\\n]*\\n\\s*state 0x([0-9a-f]+), button (\\d+)");
    return Count(release, [](const std::smatch& m) {
      return m[2] == "1" && (std::stoul(m[1].str(), nullptr, 16) & 0x400) != 0;
    });
  }

 private:
  template <class Keep>
  int Count(const std::regex& event, Keep keep) const {
    std::ifstream in(log_);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int count = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), event); it != std::sregex_iterator(); ++it)
      count += keep(*it) ? 1 : 0;
    return count;
  }

  std::string log_;
  Child xev_;
};


TEST_F(GlobalInput, TheConfiguredHotkeyTogglesWithItsOwnCombinationWhateverTheLocks) {
  struct Row {
    const char* hotkeyType;
    const char* hotkeyChar;
    const char* combination;  // as xdotool names it
    std::vector<const char*> others;
  };
  const Row rows[] = {
      {"1", "S", "alt+s", {"ctrl+s", "alt+shift+s", "alt+d", "s"}},
      // A hand-written lower-case letter is the same key.
      {"1", "s", "alt+s", {"ctrl+s"}},
      {"2", "K", "ctrl+k", {"alt+k", "ctrl+alt+k"}},
      {"5", "7", "alt+shift+7", {"alt+7", "shift+7"}},
      {"8", "W", "super+w", {"w", "super+shift+w"}},
  };
  EventWindow window(root_ + "/xev.txt", 20, 20, 600, 400);
  ASSERT_TRUE(window.Up());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.combination);
    Settings(std::string("<property key=\"HotkeyType\" value=\"") + row.hotkeyType +
             "\"/><property key=\"HotkeyChar\" value=\"" + row.hotkeyChar + "\"/>");
    Start();
    // Any other combination is nobody's hotkey: it reaches the focused
    // window and the launcher stays hidden.
    ASSERT_TRUE(window.Activate());
    for (const char* other : row.others) {
      const int before = window.KeyPresses();
      RunProgram({"xdotool", "key", other});
      EXPECT_TRUE(WaitUntil([&] { return window.KeyPresses() == before + 1; })) << other << " was taken";
    }
    EXPECT_EQ(Codes(), CodeList{});
    // Show, hide, show, hide, under each state of the locks.
    struct Step {
      bool caps, num, shows;
    };
    for (const Step& step : {Step{false, false, true}, Step{true, false, false}, Step{false, true, true},
                             Step{true, true, false}}) {
      SetLocks(step.caps, step.num);
      RunProgram({"xdotool", "key", row.combination});
      EXPECT_TRUE(WaitUntil([&] { return step.shows ? LauncherShown() : LauncherHidden(); }))
          << "Caps Lock " << step.caps << ", Num Lock " << step.num << ": " << (step.shows ? "shows" : "hides");
    }
    SetLocks(false, false);
    EXPECT_EQ(Codes(), (CodeList{0, 1, 0, 1}));
    Stop();
  }
}

TEST_F(GlobalInput, TheRockerShowsTheLauncherPastItsDistanceAndLeavesAShownOneShown) {
  Settings("");  // the defaults: the rocker, 250 pixels
  Start();
  ASSERT_TRUE(WaitUntil([&] { return HasThread("HookThread"); }));
  EventWindow window(root_ + "/xev.txt", 0, 0, 1280, 1024);
  ASSERT_TRUE(window.Up());

  // Hold left, press right at (x, from), move down to `to`, release both.
  // Over the test window, the left release the rocker sends arrives there
  // while the right button is still held.
  const auto rocker = [&](int x, int from, int to, bool overWindow) {
    const int before = window.LeftReleasesUnderRightButton();
    RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(from), "mousedown", "1", "mousedown", "3"});
    if (overWindow) {
      EXPECT_TRUE(WaitUntil([&] { return window.LeftReleasesUnderRightButton() == before + 1; }))
          << "the window under the pointer got no left release";
    }
    RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(to), "mouseup", "3", "mouseup", "1"});
  };

  rocker(600, 200, 450, true);
  EXPECT_FALSE(WaitUntil([&] { return !Codes().empty(); }, 1500)) << "250 pixels are not far enough";
  rocker(600, 200, 452, true);
  EXPECT_TRUE(WaitUntil([] { return LauncherShown(); })) << "252 pixels are";

  // Over the shown launcher, away from its menu beside the pointer: the
  // left release the rocker sends lands on the launcher's background.
  rocker(1150, 150, 402, false);
  EXPECT_FALSE(WaitUntil([&] { return Codes().size() > 1; }, 1500)) << "the gesture hid the launcher";
  EXPECT_TRUE(LauncherShown());
  // A plain click there still hides it.
  RunProgram({"xdotool", "mousemove", "1150", "402", "click", "1"});
  EXPECT_TRUE(WaitUntil([] { return LauncherHidden(); }));
  EXPECT_EQ(Codes(), (CodeList{0, 1}));
  Stop();
}

// The check runs when configured and every 5000 ms after.
constexpr int kCheckMs = 5000;

TEST_F(GlobalInput, AnExcludedProgramPausesTheGesturesOnceAndTheHotkeyStillWorks) {
  // Every process of the machine is looked at, those of tests running beside
  // this one too: the game's name is this run's own. The entry's case does
  // not matter.
  const std::string run = std::to_string(getpid());
  const std::string name = "game" + run + ".exe";
  Settings("<property key=\"ProcessDetect\" value=\"1\"/><property key=\"ForegroundProcessOnly\" value=\"0\"/>"
           "<property key=\"ExcludeProcess\"><value>Game" + run + ".EXE</value></property>");
  Start();
  ASSERT_TRUE(WaitUntil([&] { return HasThread("HookThread"); }));
  // A copy of sleep under that name (as a Windows game under Wine names
  // itself).
  const std::string game = root_ + "/" + name;
  fs::copy_file("/bin/sleep", game);
  Child running({game, "600"}, "/dev/null");
  ASSERT_GT(running.pid(), 0);
  ASSERT_TRUE(WaitUntil([&] { return !HookCodes().empty(); }, kCheckMs + 10000)) << "no pause";
  ASSERT_EQ(HookCodes(), CodeList{3});
  EXPECT_FALSE(HasThread("HookThread"));
  const std::int64_t paused = Recorded({3}).front().ms;

  RunProgram({"xdotool", "key", "alt+s"});
  EXPECT_TRUE(WaitUntil([] { return LauncherShown(); })) << "the hotkey shows the launcher";
  RunProgram({"xdotool", "key", "alt+s"});
  EXPECT_TRUE(WaitUntil([] { return LauncherHidden(); })) << "and hides it";

  // Past the next check the hook stays paused, without telling again.
  WaitUntil([&] { return MonotonicMs() > paused + kCheckMs + 500; }, kCheckMs + 1000);
  EXPECT_EQ(HookCodes(), (CodeList{3}));

  running.Kill();
  EXPECT_TRUE(WaitUntil([&] { return HookCodes().size() == 2; }, kCheckMs + 10000)) << "no resume";
  EXPECT_EQ(HookCodes(), (CodeList{3, 2}));
  // The new thread names itself as it begins.
  EXPECT_TRUE(WaitUntil([&] { return HasThread("HookThread"); }));
  Stop();
}

TEST_F(GlobalInput, InForegroundModeTheExcludedProgramPausesTheGesturesWhileItsWindowIsActive) {
  Settings("<property key=\"ProcessDetect\" value=\"1\"/>"
           "<property key=\"ExcludeProcess\"><value>game.exe</value></property>");
  Start();
  EventWindow window(root_ + "/xev.txt", 20, 20, 600, 400);
  ASSERT_TRUE(window.Up());
  // A window whose _NET_WM_PID names a process called game.exe, made the
  // active window.
  const std::string game = root_ + "/game.exe";
  fs::copy_file(HLV_PID_WINDOW, game);
  Child running({game, "Game Window"}, "/dev/null");
  ASSERT_TRUE(WaitUntil([] { return Visible("Game Window"); }));
  ASSERT_TRUE(ActivateWindow("Game Window"));
  ASSERT_TRUE(WaitUntil([&] { return HookCodes() == CodeList{3}; }, kCheckMs + 10000)) << "no pause";
  EXPECT_FALSE(HasThread("HookThread"));

  // In the background it pauses nothing.
  ASSERT_TRUE(window.Activate());
  EXPECT_TRUE(WaitUntil([&] { return HookCodes() == (CodeList{3, 2}); }, kCheckMs + 10000)) << "no resume";
  EXPECT_TRUE(WaitUntil([&] { return HasThread("HookThread"); }));
  Stop();
}

// Every core kept busy beside the program while the presses come: a loop of
// the shell per core, stopped when the object goes.
class BusyCores {
 public:
  BusyCores() {
    for (unsigned n = std::max(1u, std::thread::hardware_concurrency()); n > 0; --n)
      loops_.push_back(std::make_unique<Child>(std::vector<std::string>{"sh", "-c", "while :; do :; done"}, "/dev/null"));
  }

 private:
  std::vector<std::unique_ptr<Child>> loops_;
};

// Two presses of the hotkey tens of milliseconds apart: the second comes
// within the show and belongs to it, on a busy machine as on an idle one,
// in 2D and in 3D. A third press, once the launcher has settled, hides it.
TEST_F(GlobalInput, TwoQuickPressesLeaveTheLauncherShownOnABusyMachine) {
  for (const char* launchMode : {"0", "1"}) {
    SCOPED_TRACE(std::string("LaunchMode ") + launchMode);
    std::ofstream(folder_ + "/Configs/core.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n"
           "  <config catalog=\"General\"><property key=\"StartWithSystem\" value=\"0\"/></config>\n"
           "  <config catalog=\"Appearance\"><property key=\"LaunchMode\" value=\""
        << launchMode << "\"/></config>\n</configuration>\n";
    Start();
    const BusyCores busy;
    for (const unsigned long gap : {20ul, 50ul, 100ul, 20ul, 50ul, 100ul}) {
      SCOPED_TRACE("gap " + std::to_string(gap) + " ms");
      const std::size_t before = Codes().size();
      PressAltSTwice(gap);
      EXPECT_TRUE(WaitUntil([] { return LauncherShown(); }, 60000));
      RunProgram({"xdotool", "key", "alt+s"});
      EXPECT_TRUE(WaitUntil([] { return LauncherHidden(); }, 60000));
      const CodeList codes = Codes();
      ASSERT_EQ(CodeList(codes.begin() + static_cast<std::ptrdiff_t>(std::min(before, codes.size())), codes.end()),
                (CodeList{0, 1}))
          << "the second press was taken as a hide";
    }
    Stop();
  }
}

}  // namespace
