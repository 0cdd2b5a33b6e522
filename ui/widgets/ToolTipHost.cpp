#include "helvar/ui/ToolTipHost.h"

#include <wx/window.h>

#include "helvar/ui/ShellSteps.h"
#include "helvar/ui/Window.h"

namespace Helvar {
namespace UI {
namespace {

// A 2D window shows the tooltip on its own toolkit window; a view of the
// 3D launcher has none and uses the launcher's.
class WindowToolTips final : public IToolTipHost {
 public:
  void SetToolTip(IViewHost& host, const wxString& text) override {
    auto* window = dynamic_cast<Window*>(&host);
    if (!window) return;
    wxWindow* target = window->GetImplWindow() ? window->GetHandle() : nullptr;
    ShellSteps* shell = GetShellSteps();
    if (!target && shell) target = shell->GetLauncherWindow();
    if (!target) return;
    if (text.empty())
      target->UnsetToolTip();
    else
      target->SetToolTip(text);
  }
};

WindowToolTips g_windowToolTips;
IToolTipHost* g_toolTipHost = nullptr;

}  // namespace

void SetToolTipHost(IToolTipHost* host) { g_toolTipHost = host; }

IToolTipHost* GetToolTipHost() { return g_toolTipHost ? g_toolTipHost : &g_windowToolTips; }

}  // namespace UI
}  // namespace Helvar
