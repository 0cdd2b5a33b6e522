#pragma once
// A framebuffer object with an RGBA8 colour renderbuffer (its channels hold
// B, G, R, A: see GlProgram) and a 16-bit depth buffer, single- or
// multi-sampled: the engine's back buffer with its read-back into BGRA
// rows, and the multisampled and stereo targets it resolves into it.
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

  // What Allocate could not make.
  enum class Failure { kNone, kColour, kDepth };

  // (Re)makes the buffers at this size with `samples` samples a pixel (0:
  // single-sampled); false (and nothing held) when the device refuses it,
  // with `failure` (optional) telling which buffer.
  bool Allocate(std::uint32_t width, std::uint32_t height, std::uint32_t samples = 0, Failure* failure = nullptr);
  void Free();
  bool allocated() const { return framebuffer_ != 0; }
  GLuint framebuffer() const { return framebuffer_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  std::uint32_t samples() const { return samples_; }
  // Makes it the target of drawing and reading, with a viewport over all of it.
  void Bind() const;
  // Copies the picture into `rows`, the top row, each next row `stride`
  // bytes further (negative: stored bottom-up, as GL reads them, which takes
  // no copy of its own). Single-sampled targets only.
  bool ReadBack(std::uint32_t* rows, std::ptrdiff_t stride);

 private:
  GlDevice* device_;  // the engine's; outlives the target
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::uint32_t samples_ = 0;
  std::vector<std::uint32_t> staging_;
};

}  // namespace UI
}  // namespace Helvar
