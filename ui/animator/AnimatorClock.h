#pragma once
// The animators' clock: milliseconds of the monotonic clock truncated to 32
// bits; elapsed times are unsigned differences, so the wrap is harmless.
// Tests put a clock of their own in its place to drive exact times.
#include <cstdint>

#include "helvar/helvar_export.h"

namespace Helvar {
namespace UI {

using TickSource = std::uint32_t (*)();

// The clock every animator reads; menus measure drag speed on it too.
HELVAR_EXPORT std::uint32_t AnimatorTick();
// Null puts the monotonic clock back.
HELVAR_EXPORT void SetAnimatorTickSource(TickSource source);

}  // namespace UI
}  // namespace Helvar
