#pragma once
// What the framework itself does for an execute request that no action
// filter took over.
#include <cstdint>

#include "helvar/Result.h"

namespace Helvar {

// S_FALSE for ACTION::NONE, S_OK once something was started, E_FAIL when
// nothing was (a missing file or program, no handler, an unknown action).
HLVRESULT RunDefaultAction(const wchar_t* file, std::int32_t action);

}  // namespace Helvar
