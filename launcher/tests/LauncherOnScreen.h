#pragma once
// A running zaq-utils looked at and worked through its windows on the
// display: windows found by name, their geometry, clicks repeated until
// their effect shows, and the theme's question box answered Yes once it
// has grown to its full size.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "launcher/tests/LauncherFolder.h"
#include "platform/window/tests/XSession.h"

struct WindowBox {
  unsigned long id = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

// A list window is 310 high; rows of 46 overlap by 2 and sit centred.
constexpr int kListHeight = 310, kRowPitch = 44, kRowHeight = 46;
// A launcher menu window is 414 high; items of 64 stand 6 apart.
constexpr int kMenuHeight = 414, kItemPitch = 70, kItemSize = 64;

// The middle of row `index` of a list of `rows` in `list`, over its text.
inline int RowY(const WindowBox& list, int rows, int index) {
  const int content = rows * kRowPitch + (kRowHeight - kRowPitch);
  return list.y + (kListHeight - content) / 2 + index * kRowPitch + kRowHeight / 2;
}
// The middle of item `index` of a launcher menu of `items`.
inline int ItemY(const WindowBox& menu, int items, int index) {
  const int content = items * kItemPitch - (kItemPitch - kItemSize);
  return menu.y + (kMenuHeight - content) / 2 + index * kItemPitch + kItemSize / 2;
}

class LauncherOnScreen : public RunningLauncher {
 protected:
  // The ids of the shown windows named exactly `name`.
  static std::vector<unsigned long> Shown(const std::string& name) {
    const std::string found = hlv::platform::testing::SearchWindows({"--onlyvisible", "--name", "^" + name + "$"});
    std::vector<unsigned long> ids;
    std::size_t start = 0;
    while (start < found.size()) {
      const std::size_t end = found.find('\n', start);
      const std::string line = found.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!line.empty()) ids.push_back(std::stoul(line));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return ids;
  }
  // The first window named exactly `name`, shown or not, or 0.
  static unsigned long FindWindow(const std::string& name) {
    const std::string found = hlv::platform::testing::SearchWindows({"--name", "^" + name + "$"});
    return found.empty() ? 0 : std::stoul(found);
  }
  // A window's own area as xwininfo tells it (xdotool's position of a
  // window the window manager has framed is off by the frame's border).
  static WindowBox Client(unsigned long id) {
    WindowBox box;
    box.id = id;
    // xwininfo without an id asks for a click.
    if (!id) return box;
    const std::string info = hlv::platform::testing::ProgramOutput({"xwininfo", "-id", std::to_string(id)});
    const auto number = [&](const std::string& label) {
      const std::size_t at = info.find(label);
      return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + label.size());
    };
    box.x = number("Absolute upper-left X:");
    box.y = number("Absolute upper-left Y:");
    box.width = number("Width:");
    box.height = number("Height:");
    return box;
  }
  static WindowBox Geometry(unsigned long id) {
    WindowBox box;
    box.id = id;
    const std::string shell = hlv::platform::testing::ProgramOutput(
        {"xdotool", "getwindowgeometry", "--shell", std::to_string(id)});
    std::sscanf(shell.c_str(), "WINDOW=%*u X=%d Y=%d WIDTH=%d HEIGHT=%d", &box.x, &box.y, &box.width, &box.height);
    return box;
  }
  static void Click(int x, int y, int button = 1) {
    hlv::platform::testing::RunProgram(
        {"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
  }
  // Repeats `act` until `done` holds, looking every 100 ms for a second
  // after each act (an act repeated too soon would undo the first: a second
  // click deselects).
  static bool Until(const std::function<void()>& act, const std::function<bool()>& done, double seconds = 30) {
    return hlv::platform::testing::PollUntil(
        [&] {
          if (done()) return true;
          act();
          for (int look = 0; look < 10; ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (done()) return true;
          }
          return false;
        },
        [] {}, seconds);
  }
  // Waits until the window's picture holds still (two looks 200 ms apart
  // alike): its animations are over.
  static bool Settle(const WindowBox& box) {
    return hlv::platform::testing::PollUntil(
        [&] {
          const auto first = hlv::platform::testing::TakeScreenshot(box.x, box.y, box.width, box.height).rgb;
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          return !first.empty() &&
                 first == hlv::platform::testing::TakeScreenshot(box.x, box.y, box.width, box.height).rgb;
        },
        [] {}, 20);
  }
  // The one shown list other than `others`, once `act` has shown it.
  static WindowBox OtherList(const std::vector<unsigned long>& others, const std::function<void()>& act) {
    unsigned long found = 0;
    Until(act, [&] {
      for (unsigned long id : Shown("List Menu"))
        if (std::find(others.begin(), others.end(), id) == others.end()) found = id;
      return found != 0;
    });
    const WindowBox box = found ? Geometry(found) : WindowBox{};
    if (found) Settle(box);
    return box;
  }
  static WindowBox OtherList(unsigned long other, const std::function<void()>& act) {
    return OtherList(std::vector<unsigned long>{other}, act);
  }
  // Alt+S until the launcher menu shows; its window.
  WindowBox ShowLauncher() {
    Until([] { hlv::platform::testing::RunProgram({"xdotool", "key", "alt+s"}); },
          [] { return !Shown("Launcher Menu").empty(); });
    const std::vector<unsigned long> menus = Shown("Launcher Menu");
    if (menus.empty()) return WindowBox{};
    // The items drop in and the window takes its place.
    Settle(Geometry(menus[0]));
    return Geometry(menus[0]);
  }
  // Alt+S until the launcher window itself is gone (its menu goes first).
  void HideLauncher() {
    Until([] { hlv::platform::testing::RunProgram({"xdotool", "key", "alt+s"}); },
          [] { return Shown("Launcher Menu").empty() && Shown("ZAQ Utils - Launcher").empty(); });
  }
  // Waits until window `id` shows and holds still.
  static bool WaitShown(unsigned long id) {
    const bool shown = hlv::platform::testing::PollUntil(
        [&] {
          for (unsigned long found : Shown("List Menu"))
            if (found == id) return true;
          return false;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }, 20);
    return shown && Settle(Geometry(id));
  }
  // The theme's Yes/No box opens narrow and grows, and a click beside a box
  // still growing lands on the launcher behind it, which hides and takes
  // the question with it: Yes is clicked once the box has kept its full
  // size between two looks, until the program has ended.
  bool AnswerYesUntilEnded() {
    std::string last;
    return WaitUntil(
        [&] {
          const std::vector<unsigned long> shown = Shown("Message Box Window");
          const unsigned long question = shown.empty() ? 0 : shown.back();
          const std::string geometry =
              question ? hlv::platform::testing::ProgramOutput(
                             {"xdotool", "getwindowgeometry", "--shell", std::to_string(question)})
                       : "";
          int x = 0, y = 0, width = 0;
          const bool grown = std::sscanf(geometry.c_str(), "WINDOW=%*u X=%d Y=%d WIDTH=%d", &x, &y, &width) == 3 &&
                             width >= kQuestionWidth && geometry == last;
          last = geometry;
          if (grown) Click(x + 100, y + 205);
          std::this_thread::sleep_for(std::chrono::milliseconds(250));
          return Ended();
        },
        60000);
  }

  // The question box's width at the program's scale of 1.
  static constexpr int kQuestionWidth = 350;
};
