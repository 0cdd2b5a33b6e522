/*
 * Reads the time through one replaceable function pointer, falling back to the platform's
 * monotonic clock while none is set.
 */
#include "ui/animator/AnimatorClock.h"

#include "platform/session/ProcessFacts.h"

namespace Helvar {
namespace UI {
namespace {

TickSource g_source = nullptr;

}  // namespace

std::uint32_t AnimatorTick() { return g_source ? g_source() : hlv::platform::MonotonicTickMs(); }

void SetAnimatorTickSource(TickSource source) { g_source = source; }

}  // namespace UI
}  // namespace Helvar
