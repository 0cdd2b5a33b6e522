#pragma once
// The engine's back buffer: a framebuffer object with an RGBA8 colour (its
// channels hold B, G, R, A: see GlProgram) and a 16-bit depth buffer, and
// its read-back into top-down BGRA rows.
#include <cstdint>
#include <vector>

#include "shell/engine/gl/GlDevice.h"

namespace Helvar {
namespace UI {

class GlTarget {
 public:
  explicit GlTarget(GlDevice* device) : device_(device) {}
  ~GlTarget() { Free(); }
  GlTarget(const GlTarget&) = delete;
  GlTarget& operator=(const GlTarget&) = delete;

  // (Re)makes the buffers at this size; false (and nothing held) when the
  // device refuses it.
  bool Allocate(std::uint32_t width, std::uint32_t height);
  void Free();
  bool allocated() const { return framebuffer_ != 0; }
  // Makes it the target of drawing and reading, with a viewport over all of it.
  void Bind() const;
  // Copies the picture into `rows` (top row first, `stride` bytes apart):
  // GL reads bottom-up, so the rows are flipped on the way.
  bool ReadBack(std::uint32_t* rows, std::size_t stride);

 private:
  GlDevice* device_;  // the engine's; outlives the target
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::vector<std::uint32_t> staging_;
};

}  // namespace UI
}  // namespace Helvar
