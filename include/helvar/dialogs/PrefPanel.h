#pragma once
// The pages of the preferences frame.
#include <cstdint>

namespace Helvar {
namespace PREF_PANEL {
enum ID : std::int32_t { GENERAL = 0, APPEARANCE = 1, GRAPHICS = 2, SOUND = 3, PLUGINS = 4, ABOUT = 5 };
}  // namespace PREF_PANEL
}  // namespace Helvar
