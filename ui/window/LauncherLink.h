#pragma once
// What a 3D window asks of the launcher that shows the render engine's
// scene: the keyboard focus and the mouse capture among its windows. The
// desktop shell installs the link while its launcher lives.
#include "helvar/Result.h"

namespace Helvar {
namespace UI {

class Window;

class LauncherLink {
 public:
  virtual HLVRESULT FocusWindow(Window* window) = 0;
  // null releases the capture.
  virtual HLVRESULT CaptureWindow(Window* window) = 0;

  // Borrowed; null while no launcher runs.
  static LauncherLink* Get();
  static void Set(LauncherLink* link);

 protected:
  ~LauncherLink() = default;
};

}  // namespace UI
}  // namespace Helvar
