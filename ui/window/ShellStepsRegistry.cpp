#include "helvar/ui/ShellSteps.h"

namespace Helvar {
namespace UI {

namespace {
ShellSteps* g_steps = nullptr;
}  // namespace

ShellSteps* GetShellSteps() { return g_steps; }
void SetShellSteps(ShellSteps* steps) { g_steps = steps; }

}  // namespace UI
}  // namespace Helvar
