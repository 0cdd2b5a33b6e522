/*
 * Manages a framebuffer with colour and depth renderbuffers, and reads its picture back into
 * memory. Allocate frees the old buffers first and records the new size only after the framebuffer
 * proves complete, so the size fields describe real storage or are 0. ReadBack depends on those
 * fields and keeps its staging rows for the next call, until Free drops them.
 */
#include "shell/engine/gl/GlTarget.h"

#include <cstring>

namespace Helvar {
namespace UI {

namespace {

// Storage for the bound renderbuffer; false when the device refuses it.
bool Store(const GlApi& gl, GLenum format, std::uint32_t width, std::uint32_t height, std::uint32_t samples) {
  // Empties the error flag so that the result below speaks for this allocation.
  gl.GetError();
  if (samples)
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), format,
                                      static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  else
    gl.RenderbufferStorage(GL_RENDERBUFFER, format, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  return gl.GetError() == GL_NO_ERROR;
}

}  // namespace

bool GlTarget::Allocate(std::uint32_t width, std::uint32_t height, std::uint32_t samples, Failure* failure) {
  Free();
  // Tracks the step under way. A zero or too large size, too many samples or a context that cannot
  // be made current is therefore reported as kColour too.
  Failure failed = Failure::kColour;
  // Checking against the device's limits first also keeps the later casts to GLsizei in range.
  if (width != 0 && height != 0 && width <= device_->maxTextureSize() && height <= device_->maxTextureSize() &&
      samples <= device_->maxSamples() && device_->MakeCurrent()) {
    const GlApi& gl = device_->gl();
    gl.GenFramebuffers(1, &framebuffer_);
    gl.GenRenderbuffers(1, &colour_);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    if (Store(gl, GL_RGBA8, width, height, samples)) {
      failed = Failure::kDepth;
      gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
      // Depth takes the same sample count as colour; a framebuffer with differing counts would not
      // be complete.
      if (Store(gl, GL_DEPTH_COMPONENT16, width, height, samples)) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && gl.GetError() == GL_NO_ERROR)
          failed = Failure::kNone;
      }
    }
  }
  // Written on success as well, as kNone.
  if (failure) *failure = failed;
  if (failed != Failure::kNone) {
    Free();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  Bind();
  return true;
}

void GlTarget::Free() {
  // When the context cannot be made current the ids are simply forgotten below, and the target
  // still ends up empty.
  if (framebuffer_ && device_->MakeCurrent()) {
    const GlApi& gl = device_->gl();
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.DeleteFramebuffers(1, &framebuffer_);
    gl.DeleteRenderbuffers(1, &colour_);
    gl.DeleteRenderbuffers(1, &depth_);
  }
  framebuffer_ = colour_ = depth_ = 0;
  width_ = height_ = samples_ = 0;
  staging_.clear();
  // clear() alone would keep the capacity; this asks for the memory back.
  staging_.shrink_to_fit();
}

void GlTarget::Bind() const {
  const GlApi& gl = device_->gl();
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl.Viewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
}

bool GlTarget::ReadBack(std::uint32_t* rows, std::ptrdiff_t stride) {
  if (!framebuffer_ || !rows || !device_->MakeCurrent()) return false;
  const GlApi& gl = device_->gl();
  // Signed, so that it can be negated and compared with a negative stride.
  const std::ptrdiff_t rowBytes = std::ptrdiff_t{width_} * 4;
  auto* top = reinterpret_cast<unsigned char*>(rows);
  // GL reads the bottom row first: rows stored bottom-up take the pixels
  // where they are, others a copy each.
  const bool direct = stride == -rowBytes;
  if (!direct) staging_.resize(std::size_t{width_} * height_);
  // In the direct case GL starts at the lowest address, which is the bottom row: 1920 x 1080 with
  // a stride of -7680 starts 1079 * 7680 bytes before `top`, and the last row read lands on `top`.
  auto* read = direct ? top + (std::ptrdiff_t{height_} - 1) * stride : reinterpret_cast<unsigned char*>(staging_.data());
  gl.GetError();
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Rows are whole 4-byte pixels, so this alignment adds no padding between them.
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  // The channels already hold B, G, R, A (see GlProgram).
  gl.ReadPixels(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_RGBA, GL_UNSIGNED_BYTE, read);
  if (gl.GetError() != GL_NO_ERROR) return false;
  if (direct) return true;
  // Turns the rows over: with a height of 3, rows 0, 1 and 2 come from staging rows 2, 1 and 0.
  // Only rowBytes are copied, so padding in a wider stride is left untouched.
  for (std::uint32_t y = 0; y < height_; ++y)
    std::memcpy(top + std::ptrdiff_t{y} * stride, staging_.data() + std::size_t{height_ - 1 - y} * width_,
                static_cast<std::size_t>(rowBytes));
  return true;
}

}  // namespace UI
}  // namespace Helvar
