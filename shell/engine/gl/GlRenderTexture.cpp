/*
 * Wraps a colour texture, and a depth renderbuffer if asked, in a framebuffer object. Create
 * checks completeness and GL errors once, after all attachments are made, and on success leaves
 * the new target bound with its viewport set. Bind does not make the context current; the
 * destructor does.
 */
#include "shell/engine/gl/GlRenderTexture.h"

#include <new>

namespace Helvar {
namespace UI {

GlRenderTexture* GlRenderTexture::Create(GlDevice* device, std::uint32_t width, std::uint32_t height,
                                         bool withDepth) {
  GlTexture* texture = GlTexture::CreateRendered(device, width, height);
  if (!texture) return nullptr;
  auto* target = new (std::nothrow) GlRenderTexture(device, texture);
  if (!target) {
    // The target was never constructed, so the texture still has to be freed here.
    delete texture;
    return nullptr;
  }
  const GlApi& gl = device->gl();
  // Discards an error recorded earlier, which the check below would otherwise blame on this
  // target.
  gl.GetError();
  gl.GenFramebuffers(1, &target->framebuffer_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->id(), 0);
  if (withDepth) {
    gl.GenRenderbuffers(1, &target->depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, target->depth_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, static_cast<GLsizei>(width),
                           static_cast<GLsizei>(height));
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth_);
  }
  if (!target->framebuffer_ || gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
      gl.GetError() != GL_NO_ERROR) {
    delete target;
    return nullptr;
  }
  target->Bind();
  if (withDepth) {
    GLboolean depthMask = GL_TRUE;
    // Depth clears obey the depth mask, so it is forced on and then put back as the caller had it.
    // The clear depth stays at 1.0.
    gl.GetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    gl.DepthMask(GL_TRUE);
    gl.ClearDepth(1.0);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.DepthMask(depthMask);
  }
  return target;
}

GlRenderTexture::~GlRenderTexture() {
  if (device_->MakeCurrent()) {
    // A bound framebuffer that is deleted leaves the default one bound.
    const GlApi& gl = device_->gl();
    if (framebuffer_) gl.DeleteFramebuffers(1, &framebuffer_);
    if (depth_) gl.DeleteRenderbuffers(1, &depth_);
  }
  // Goes last: the texture holds the device, which the deletes above still need.
  delete texture_;
}

void GlRenderTexture::Bind() const {
  const GlApi& gl = device_->gl();
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl.Viewport(0, 0, static_cast<GLsizei>(width()), static_cast<GLsizei>(height()));
}

}  // namespace UI
}  // namespace Helvar
