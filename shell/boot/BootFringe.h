#pragma once
// The trail's colour fringe: the frame drawn into the cleared trail with
// its red moved half a pixel up and left, its blue in place and its green
// and alpha one pixel down and right, each modulated by a colour. That was
// three sprite draws of the whole screen, one channel each; here it is one.
// Red is still sampled through the sprite's quad at (-0.5, -0.5): which
// texel a pixel gets there is the rasteriser's own rounding, which only the
// same quad reproduces. Blue and green/alpha fall on whole texels and are
// fetched directly. The quad leaves out the last column and row, which
// two thin strips give their blue, green and alpha.
#include <cstdint>
#include <memory>

#include "shell/engine/gl/GlDevice.h"
#include "shell/engine/gl/GlRenderTexture.h"

namespace Helvar {

class BootFringe {
 public:
  // Null when the program cannot be built. `device` must be current; it
  // must outlive the fringe.
  static std::unique_ptr<BootFringe> Create(UI::GlDevice* device);
  ~BootFringe();
  BootFringe(const BootFringe&) = delete;
  BootFringe& operator=(const BootFringe&) = delete;

  // Draws `frame` into the bound target, which has frame's size and a depth
  // buffer, both cleared (colour to 0, depth to 1); `colour` is ARGB. It
  // expects and leaves the renderer's state: blending and culling on, the
  // depth test on (less or equal) with writes; the target's depth is
  // written where the quad lies.
  void Draw(const UI::GlRenderTexture& frame, std::uint32_t colour);

 private:
  explicit BootFringe(UI::GlDevice* device) : device_(device) {}
  void Place(std::uint32_t width, std::uint32_t height);

  UI::GlDevice* device_;
  GLuint program_ = 0;
  GLint projection_ = -1, factor_ = -1, shifted_ = -1;
  GLuint array_ = 0, buffer_ = 0;
  std::uint32_t width_ = 0, height_ = 0;  // the size the quads are placed for
};

}  // namespace Helvar
