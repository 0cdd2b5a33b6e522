#pragma once
// Which colour channels drawing writes, named as the picture's channels.
// Every target's channels hold B, G, R, A (see GlProgram), so red is GL's
// third channel and blue its first: use these rather than glColorMask.
#include <cstdint>
#include <functional>

#include "shell/engine/gl/GlApi.h"

namespace Helvar {
namespace UI {

enum ColourWrite : std::uint32_t {
  kWriteRed = 1,
  kWriteGreen = 2,
  kWriteBlue = 4,
  kWriteAlpha = 8,
  kWriteAll = 15,
};

// `channels`: a combination of ColourWrite bits. Clears obey it too.
void SetColourWrites(const GlApi& gl, std::uint32_t channels);

// The colour fringe's three passes: `draw` runs with red alone written,
// then blue alone, then green and alpha (each pass gets its channels so it
// can offset its picture); afterwards every channel is written again. Used
// by the analog filter and the boot animation's trail.
void DrawFringePasses(const GlApi& gl, const std::function<void(std::uint32_t channels)>& draw);

// The anaglyph's two passes: `draw(true)` for the left eye with red and
// alpha written, `draw(false)` for the right eye with green, blue and alpha;
// afterwards every channel is written again.
void DrawAnaglyphPasses(const GlApi& gl, const std::function<void(bool leftEye)>& draw);

}  // namespace UI
}  // namespace Helvar
