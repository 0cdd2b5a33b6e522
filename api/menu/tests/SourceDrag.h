#pragma once
// A drag from another program: the drop source (api_menu_drop_source)
// shows its window, the pointer presses there and walks to a point, and each
// step waits for the source to tell that the last one took effect.
#include <string>
#include <vector>

namespace hlv::testing {

struct SourceDrag {
  // The source took the pointer for a drag.
  bool begun = false;
  // A target answered the pointer with an action before the button went up.
  bool answered = false;
  // "dropped" or "not dropped"; empty when the drag never ended.
  std::string ended;
  // All the source said, for messages.
  std::string said;
};

// Runs xdotool with `words`; its exit status.
int XDo(std::vector<std::string> words);

// xdotool's words for a walk of the pointer from (fromX, fromY) to (toX, toY)
// in `steps` moves, `pauseMs` apart.
std::vector<std::string> PointerWalk(int fromX, int fromY, int toX, int toY, int steps, int pauseMs = 30);

// Runs the drop source with `arguments` and drags from its window to the
// screen point (x, y), with Control held when asked. The button goes up once
// a target has answered there, or after some seconds without an answer (a
// refusing target answers nothing new). Blocks until the source has ended.
SourceDrag DragFromSource(const std::vector<std::string>& arguments, int x, int y, bool control = false);

}  // namespace hlv::testing
