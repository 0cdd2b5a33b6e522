#pragma once
// The launcher's background over the desktop picture it took, as a
// compositor would blend them, for displays where none runs.
#include <cstddef>
#include <cstdint>

namespace Helvar {
namespace UI {

// Premultiplied `over` pixels at constant opacity `alpha` over `under`:
// over x alpha + under x (1 - the resulting alpha), each colour channel
// (sum + 127) / 255 and every `out` pixel opaque; the top byte of `under`
// is not read. `count` pixels each; `out` may not overlap the others.
void BlendOverBackdrop(const std::uint32_t* over, const std::uint32_t* under, std::uint32_t* out, std::size_t count,
                       std::uint8_t alpha);

}  // namespace UI
}  // namespace Helvar
