#pragma once
// How the host services reach the launcher window. The default asks the
// desktop shell; tests put a fake in place.
#include <cstdint>

#include "helvar/Result.h"
#include "helvar/ui/Geometry.h"

class wxWindow;

namespace Helvar {

namespace UI {
class Window;
class WindowImpl;
}

class LauncherSeam {
 public:
  // The launcher's toolkit window (the shell's), or null without one.
  virtual wxWindow* Window() = 0;
  // 1 shown, 2 locked; 0 without a launcher.
  virtual std::uint32_t State() = 0;
  // E_FAIL without a launcher.
  virtual HLVRESULT Show(bool show) = 0;
  // False without a launcher or when it cannot make room.
  virtual bool RequestDisplaySpace(const UI::Rect& rect) = 0;
  // The launcher's root window (the shell's), or null.
  virtual UI::Window* RootWindow() = 0;
  // The launcher window as the toolkit's implementation window (the same
  // object as Window()), or null.
  virtual UI::WindowImpl* ImplWindow() = 0;

 protected:
  ~LauncherSeam() = default;
};

// The seam in use; never null.
LauncherSeam& CurrentLauncher();
// Null puts the default back; the caller keeps `seam` alive while in place.
void SetLauncherSeam(LauncherSeam* seam);

}  // namespace Helvar
