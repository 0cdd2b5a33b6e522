/*
 * Turns sets of picture channels into GL colour masks and runs multi-pass drawing under them. The
 * pass functions call back once per mask and end with all channels on, so a callback must return
 * normally for the mask to be restored.
 */
#include "shell/engine/gl/GlColourWrites.h"

namespace Helvar {
namespace UI {
namespace {

GLboolean Written(std::uint32_t channels, std::uint32_t channel) { return (channels & channel) ? GL_TRUE : GL_FALSE; }

}  // namespace

void SetColourWrites(const GlApi& gl, std::uint32_t channels) {
  // Blue is passed in the place of GL's red, matching the swapped channels: kWriteRed alone gives
  // (false, false, true, false).
  gl.ColorMask(Written(channels, kWriteBlue), Written(channels, kWriteGreen), Written(channels, kWriteRed),
               Written(channels, kWriteAlpha));
}

void DrawFringePasses(const GlApi& gl, const std::function<void(std::uint32_t channels)>& draw) {
  for (const std::uint32_t channels : {std::uint32_t{kWriteRed}, std::uint32_t{kWriteBlue},
                                       std::uint32_t{kWriteGreen | kWriteAlpha}}) {
    SetColourWrites(gl, channels);
    draw(channels);
  }
  SetColourWrites(gl, kWriteAll);
}

void DrawAnaglyphPasses(const GlApi& gl, const std::function<void(bool leftEye)>& draw) {
  SetColourWrites(gl, kWriteRed | kWriteAlpha);
  draw(true);
  SetColourWrites(gl, kWriteGreen | kWriteBlue | kWriteAlpha);
  draw(false);
  SetColourWrites(gl, kWriteAll);
}

}  // namespace UI
}  // namespace Helvar
