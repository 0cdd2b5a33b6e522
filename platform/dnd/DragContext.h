#pragma once
// What the source of a drag offers, read from the toolkit's drag context
// (a GdkDragContext). UI thread.
#include <cstdint>
#include <string>
#include <vector>

namespace hlv {
namespace platform {

// The effects the source allows: copy 1, move 2, link 4.
std::uint32_t DragSourceEffects(void* dragContext);
// The MIME types and target names the source offers.
std::vector<std::string> DragSourceTargets(void* dragContext);

}  // namespace platform
}  // namespace hlv
