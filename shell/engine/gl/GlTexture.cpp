/*
 * Makes GL textures from 32-bit pixel rows, replaces their rows and deletes them, holding a
 * reference on the device while the object lives. Create does the work for both kinds of texture,
 * and CreateRendered adds a channel swizzle to its result. Create, Update and the destructor make
 * the device's context current before any GL call, and the first two leave their texture bound on
 * unit 0.
 */
#include "shell/engine/gl/GlTexture.h"

#include <new>

namespace Helvar {
namespace UI {

GlTexture* GlTexture::Create(GlDevice* device, std::uint32_t width, std::uint32_t height,
                             const std::uint32_t* pixels) {
  if (!device || width == 0 || height == 0 || width > device->maxTextureSize() ||
      height > device->maxTextureSize() || !device->MakeCurrent())
    return nullptr;
  const GlApi& gl = device->gl();
  // Clears a pending error, so that the check after the upload answers for this texture alone.
  gl.GetError();
  GLuint id = 0;
  gl.GenTextures(1, &id);
  if (!id) return nullptr;
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, id);
  // Only level 0 is given; under GL's default maximum level a mipmapping filter would treat the
  // texture as incomplete and not sample it.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA,
                GL_UNSIGNED_BYTE, pixels);
  if (gl.GetError() != GL_NO_ERROR) {
    gl.DeleteTextures(1, &id);
    return nullptr;
  }
  if (!pixels) {
    // GL leaves a texture made without data undefined; a new object shows
    // nothing until its owner paints it.
    GLuint framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    // The caller's draw framebuffer is remembered and bound again after the clear, so making a
    // texture does not redirect its drawing.
    GLint previous = 0;
    gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    gl.ClearColor(0, 0, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl.DeleteFramebuffers(1, &framebuffer);
  }
  // The nothrow form gives null instead of throwing, which leaves a chance to delete the GL name.
  auto* texture = new (std::nothrow) GlTexture(device, id, width, height);
  if (!texture) gl.DeleteTextures(1, &id);
  return texture;
}

GlTexture::GlTexture(GlDevice* device, GLuint id, std::uint32_t width, std::uint32_t height)
    : device_(device), id_(id), width_(width), height_(height) {
  device_->AddRef();
}

GlTexture::~GlTexture() {
  // The name goes before the reference, since Release may end the device whose context deletes it.
  if (device_->MakeCurrent()) device_->gl().DeleteTextures(1, &id_);
  device_->Release();
}

GlTexture* GlTexture::CreateRendered(GlDevice* device, std::uint32_t width, std::uint32_t height) {
  GlTexture* texture = Create(device, width, height, nullptr);
  if (!texture) return nullptr;
  texture->rendered_ = true;
  // Drawing stores B, G, R, A (see GlProgram); sampling swaps them back into
  // the order uploaded textures have.
  const GlApi& gl = device->gl();
  gl.BindTexture(GL_TEXTURE_2D, texture->id_);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_BLUE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
  return texture;
}

bool GlTexture::Update(const std::uint32_t* pixels) {
  if (!pixels || !device_->MakeCurrent()) return false;
  const GlApi& gl = device_->gl();
  gl.GetError();
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, id_);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The size stays the one given to Create, so `pixels` must hold width x height values.
  gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA,
                   GL_UNSIGNED_BYTE, pixels);
  return gl.GetError() == GL_NO_ERROR;
}

}  // namespace UI
}  // namespace Helvar
