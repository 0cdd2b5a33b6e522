#pragma once
// One OpenGL context with what everything drawn on it shares: the entry
// points, the two shader programs and the texture sampler. Reference
// counted: the engine, its sprite and every render object hold the device,
// so the context lives as long as the last of them.
#include <atomic>
#include <cstdint>
#include <memory>

#include "helvar/ui/Geometry.h"
#include "platform/egl/EglContext.h"
#include "shell/engine/gl/GlApi.h"

namespace Helvar {
namespace UI {

// A linked program of the engine's one shader pair: positions with one
// texture coordinate pair, transformed by world x view x projection (row
// vectors), the texture modulated by a colour. Textures are sampled as
// uploaded (BGRA bytes, so the shader sees true RGBA); the output is written
// with red and blue swapped, so every target's channels hold B, G, R, A and
// read back as RGBA bytes in the toolkit's order. Clear colours, colour
// masks and textures sampled from a target follow the same swap.
struct GlProgram {
  GLuint id = 0;
  GLint world = -1;
  GLint view = -1;
  GLint projection = -1;
  GLint factor = -1;
};

class GlDevice {
 public:
  // Null with `status` telling the step that failed (kOk with a null device:
  // the context came up but the GL it offers is not enough). `releaseDriver`
  // as for the context (EglContext::Create).
  static GlDevice* Create(hlv::platform::GlProcLoader load, unsigned adapter, hlv::platform::GlContextStatus* status,
                          bool releaseDriver = false);

  std::uint32_t AddRef() { return ++references_; }
  std::uint32_t Release();

  // Makes the context current on the calling thread; every GL call on the
  // device's objects needs it.
  bool MakeCurrent() const { return context_->MakeCurrent(); }
  const GlApi& gl() const { return gl_; }
  hlv::platform::GlResetStatus ResetStatus() const { return context_->ResetStatus(); }
  bool robust() const { return context_->robust(); }
  std::uint32_t maxTextureSize() const { return maxTextureSize_; }
  bool zeroToOneDepth() const { return zeroToOneDepth_; }
  // The engine's program and the sprite's: the same shaders with separate
  // uniforms, so the sprite's transforms never disturb the scene's.
  const GlProgram& sceneProgram() const { return scene_; }
  const GlProgram& spriteProgram() const { return sprite_; }
  GLuint sampler() const { return sampler_; }

  // The most samples a multisample buffer may have (0 without multisampling).
  std::uint32_t maxSamples() const { return maxSamples_; }
  // The largest anisotropy the driver offers; 1 without the extension.
  float maxAnisotropy() const { return maxAnisotropy_; }

  // GL_NEAREST or GL_LINEAR for both minification and magnification, with
  // an anisotropy from 1 (none) to maxAnisotropy().
  void SetFilter(GLint filter, float anisotropy = 1.0f) const;
  // The clear colour as ARGB, swapped into the target's B, G, R, A channels.
  void SetClearColour(std::uint32_t argb) const;
  // The vertex shader of both programs, for a program of another fragment
  // shader that must place and texture quads exactly as they do.
  static const char* QuadVertexShader();
  // Compiles and links a program of the two sources; 0 when either does not
  // compile or they do not link. The caller deletes it.
  GLuint BuildProgram(const char* vertexSource, const char* fragmentSource) const;
  // Uploads a row-vector matrix as stored; the shader multiplies column
  // vectors, which reads the transpose, so no transposition is needed.
  void SetMatrix(GLint location, const Matrix& m) const { gl_.UniformMatrix4fv(location, 1, GL_FALSE, &m.m[0][0]); }
  // ARGB as the shader's (r, g, b, a) factor.
  void SetColor(GLint location, std::uint32_t argb) const;

 private:
  explicit GlDevice(std::unique_ptr<hlv::platform::EglContext> context);
  ~GlDevice();
  bool Prepare();
  bool Link(GlProgram* program) const;

  std::atomic<std::uint32_t> references_{1};
  std::unique_ptr<hlv::platform::EglContext> context_;
  GlApi gl_;
  GlProgram scene_;
  GlProgram sprite_;
  GLuint sampler_ = 0;
  std::uint32_t maxTextureSize_ = 0;
  std::uint32_t maxSamples_ = 0;
  float maxAnisotropy_ = 1.0f;
  bool zeroToOneDepth_ = false;
};

}  // namespace UI
}  // namespace Helvar
