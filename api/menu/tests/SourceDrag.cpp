#include "api/menu/tests/SourceDrag.h"

#include <chrono>
#include <thread>

#include "platform/files/tests/TempFolder.h"
#include "platform/process/tests/ChildProcess.h"
#include "platform/window/tests/XSession.h"

namespace hlv::testing {
namespace {

using hlv::platform::testing::PollUntil;
using hlv::platform::testing::ScreenBox;
using hlv::platform::testing::SearchWindows;
using hlv::platform::testing::WindowBox;

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The pointer one pixel right of (x, y) and back, a moment at each.
void Nudge(int x, int y) {
  XDo({"mousemove", std::to_string(x + 1), std::to_string(y), "sleep", "0.1", "mousemove", std::to_string(x),
       std::to_string(y), "sleep", "0.2"});
}

void Release(bool control) {
  XDo(control ? std::vector<std::string>{"mouseup", "1", "keyup", "ctrl"} : std::vector<std::string>{"mouseup", "1"});
}

// The source's standard output, read as it grows.
class SourceOutput {
 public:
  explicit SourceOutput(std::string path) : path_(std::move(path)) {}
  // Whether a line starts with `start`.
  bool Has(const std::string& start) const {
    return ("\n" + TempFolder::Read(path_)).find("\n" + start) != std::string::npos;
  }
  // The last line that starts with `start`, without it; empty when none.
  std::string Last(const std::string& start) const {
    const std::string text = "\n" + TempFolder::Read(path_);
    const auto at = text.rfind("\n" + start);
    if (at == std::string::npos) return {};
    const auto from = at + 1 + start.size();
    return text.substr(from, text.find('\n', from) - from);
  }
  std::string All() const { return TempFolder::Read(path_); }

 private:
  std::string path_;
};

}  // namespace

int XDo(std::vector<std::string> words) {
  words.insert(words.begin(), "xdotool");
  return RunProgram(words);
}

std::vector<std::string> PointerWalk(int fromX, int fromY, int toX, int toY, int steps, int pauseMs) {
  const std::string pause = std::to_string(pauseMs / 1000.0);
  std::vector<std::string> words;
  for (int i = 1; i <= steps; ++i)
    words.insert(words.end(), {"mousemove", std::to_string(fromX + (toX - fromX) * i / steps),
                               std::to_string(fromY + (toY - fromY) * i / steps), "sleep", pause});
  return words;
}

SourceDrag DragFromSource(const std::vector<std::string>& arguments, int x, int y, bool control) {
  SourceDrag drag;
  TempFolder folder;
  const std::string path = folder.path() + "/said.txt";
  std::vector<std::string> argv{HLV_DROP_SOURCE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const SourceOutput output(path);
  {
    Child source(argv, path);
    std::string window;
    PollUntil([&] { return !(window = SearchWindows({"--onlyvisible", "--name", "^drop source$"})).empty(); },
              [] { Wait(100); }, 30);
    const ScreenBox box = window.empty() ? ScreenBox{} : WindowBox(window.substr(0, window.find('\n')));
    const int fromX = box.x + box.width / 2, fromY = box.y + box.height / 2;
    // A press that reaches the window before it takes input starts nothing:
    // the button goes up and down again.
    for (int attempt = 0; attempt < 5 && !drag.begun && !window.empty(); ++attempt) {
      std::vector<std::string> press{"mousemove", std::to_string(fromX), std::to_string(fromY), "sleep", "0.1"};
      if (control) press.insert(press.end(), {"keydown", "ctrl"});
      press.insert(press.end(), {"mousedown", "1"});
      XDo(press);
      drag.begun = PollUntil([&] { return output.Has("drag begun"); }, [] { Wait(20); }, 5);
      if (!drag.begun) Release(control);
    }
    if (drag.begun) {
      XDo(PointerWalk(fromX, fromY, x, y, 20));
      // The source sends the pointer's place to a target again only after
      // the target answered the last one; a small move asks again.
      drag.answered = PollUntil(
          [&] {
            const std::string action = output.Last("status: ");
            return !action.empty() && action != "none";
          },
          [&] { Nudge(x, y); }, 5);
      // The drop goes to the last place the source sent, and it sends none
      // while an answer is due: the walk's last steps may never have gone.
      // Moves after an answer make the target's place the pointer's.
      Nudge(x, y);
      Nudge(x, y);
      Release(control);
      PollUntil([&] { return output.Has("drag ended: "); }, [] { Wait(50); }, 30);
    }
    drag.ended = output.Last("drag ended: ");
    drag.said = output.All();
  }
  return drag;
}

}  // namespace hlv::testing
