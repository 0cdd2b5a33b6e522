#include "host/LauncherSeam.h"

#include "helvar/DesktopShell.h"
#include "ui/window/WindowImpl.h"

namespace Helvar {

namespace {

// The desktop shell's launcher; every call answers "no launcher" until the
// shell has made one.
class ShellLauncher final : public LauncherSeam {
 public:
  wxWindow* Window() override { return GetLauncherWindow(); }
  std::uint32_t State() override { return GetLauncherState(); }
  HLVRESULT Show(bool show) override { return ShowLauncher(show); }
  bool RequestDisplaySpace(const UI::Rect& rect) override { return RequestLauncherSpace(rect); }
  UI::Window* RootWindow() override { return GetLauncherRootWindow(); }
  UI::WindowImpl* ImplWindow() override { return dynamic_cast<UI::WindowImpl*>(GetLauncherWindow()); }
};

ShellLauncher g_default;
LauncherSeam* g_seam = &g_default;

}  // namespace

LauncherSeam& CurrentLauncher() { return *g_seam; }

void SetLauncherSeam(LauncherSeam* seam) { g_seam = seam ? seam : &g_default; }

}  // namespace Helvar
