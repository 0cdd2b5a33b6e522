#pragma once
// A texture that is drawn into: a framebuffer object whose colour is an
// RGBA8 texture (its channels hold B, G, R, A, as every target's: see
// GlProgram), with a 16-bit depth buffer when asked. The engine's
// motion-blur history and the boot animation's frame and trail are these.
//
// Draw into it after Bind() (or blit into framebuffer()); draw it with the
// sprite through texture(): its rows are GL's, bottom row first, and the
// sprite flips v for it, so it shows the right way up wherever an uploaded
// picture would. Copies between targets (CopyFramebuffer, ComposeHalves in
// GlBlit.h) keep that orientation. UI thread or the thread that owns the
// device's context.
#include <cstdint>

#include "shell/engine/gl/GlDevice.h"
#include "shell/engine/gl/GlTexture.h"

namespace Helvar {
namespace UI {

class GlRenderTexture {
 public:
  // A clear (transparent black) texture of this size, depth cleared to 1.0
  // when it has one; null when the device refuses the size or a buffer.
  static GlRenderTexture* Create(GlDevice* device, std::uint32_t width, std::uint32_t height, bool withDepth);
  ~GlRenderTexture();
  GlRenderTexture(const GlRenderTexture&) = delete;
  GlRenderTexture& operator=(const GlRenderTexture&) = delete;

  // Makes it the target of drawing and reading, with a viewport over all of it.
  void Bind() const;
  GLuint framebuffer() const { return framebuffer_; }
  // Owned by the render texture; valid as long as it is.
  GlTexture* texture() const { return texture_; }
  std::uint32_t width() const { return texture_->width(); }
  std::uint32_t height() const { return texture_->height(); }

 private:
  GlRenderTexture(GlDevice* device, GlTexture* texture) : device_(device), texture_(texture) {}

  GlDevice* device_;  // held by texture_
  GlTexture* texture_;
  GLuint framebuffer_ = 0;
  GLuint depth_ = 0;
};

}  // namespace UI
}  // namespace Helvar
