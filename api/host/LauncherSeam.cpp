#include "host/LauncherSeam.h"

namespace Helvar {

namespace {

// Until the desktop shell offers its launcher to this library, there is
// none to reach.
class NoLauncher final : public LauncherSeam {
 public:
  wxWindow* Window() override { return nullptr; }
  std::uint32_t State() override { return 0; }
  HLVRESULT Show(bool) override { return E_FAIL; }
  bool RequestDisplaySpace(const UI::Rect&) override { return false; }
  UI::Window* RootWindow() override { return nullptr; }
  UI::WindowImpl* ImplWindow() override { return nullptr; }
};

NoLauncher g_default;
LauncherSeam* g_seam = &g_default;

}  // namespace

LauncherSeam& CurrentLauncher() { return *g_seam; }

void SetLauncherSeam(LauncherSeam* seam) { g_seam = seam ? seam : &g_default; }

}  // namespace Helvar
