/*
 * Keeps one borrowed launcher pointer for the whole process; Set replaces it without releasing.
 */
#include "ui/window/LauncherLink.h"

namespace Helvar {
namespace UI {

namespace {
LauncherLink* g_link = nullptr;
}  // namespace

LauncherLink* LauncherLink::Get() { return g_link; }
void LauncherLink::Set(LauncherLink* link) { g_link = link; }

}  // namespace UI
}  // namespace Helvar
