#include "shell/tray/TrayLink.h"

namespace Helvar {
namespace UI {

namespace {
TrayLink* g_link = nullptr;
}  // namespace

TrayLink* TrayLink::Get() { return g_link; }
void TrayLink::Set(TrayLink* link) { g_link = link; }

}  // namespace UI
}  // namespace Helvar
