#include "helvar/ui/ToolTipHost.h"

namespace Helvar {
namespace UI {
namespace {

IToolTipHost* g_toolTipHost = nullptr;

}  // namespace

void SetToolTipHost(IToolTipHost* host) { g_toolTipHost = host; }

IToolTipHost* GetToolTipHost() { return g_toolTipHost; }

}  // namespace UI
}  // namespace Helvar
