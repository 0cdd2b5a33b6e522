/*
 * Brings up a GL context and the state that drawing on it shares: two programs linked from one
 * shader pair, and one sampler bound to texture unit 0. Create starts the device with one
 * reference and runs Prepare, which loads the entry points before it makes any GL object; a
 * failure there ends in Release. The setters do not make the context current themselves, and the
 * uniform setters write to whichever program is in use.
 */
#include "shell/engine/gl/GlDevice.h"

#include <algorithm>
#include <new>

namespace Helvar {
namespace UI {
namespace {

// Attribute locations are fixed in the source, so one vertex layout fits each program built with
// this shader. The parentheses keep the work to three matrix-by-vector products.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texcoord;
uniform mat4 world;
uniform mat4 view;
uniform mat4 projection;
out vec2 uv;
void main() {
  uv = texcoord;
  gl_Position = projection * (view * (world * vec4(position, 1.0)));
}
)";

// Written swapped: the RGBA8 target holds blue in its red channel, so its
// bytes read back as RGBA are already BGRA (a copy, not a per-pixel swizzle).
const char* const kFragmentShader = R"(#version 330 core
in vec2 uv;
uniform sampler2D image;
uniform vec4 factor;
out vec4 colour;
void main() {
  colour = (texture(image, uv) * factor).bgra;
}
)";

// Returns 0 both when no shader object can be made and when the source does not compile; a failed
// shader is deleted here, so the caller only ever owns a compiled one.
GLuint Compile(const GlApi& gl, GLenum kind, const char* source) {
  const GLuint shader = gl.CreateShader(kind);
  if (!shader) return 0;
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint compiled = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlDevice* GlDevice::Create(hlv::platform::GlProcLoader load, unsigned adapter,
                           hlv::platform::GlContextStatus* status, bool releaseDriver) {
  std::unique_ptr<hlv::platform::EglContext> context =
      hlv::platform::EglContext::Create(load, adapter, status, releaseDriver);
  if (!context) return nullptr;
  auto* device = new (std::nothrow) GlDevice(std::move(context));
  if (device && !device->Prepare()) {
    // Drops the only reference, so the destructor runs and the context goes with the device.
    device->Release();
    return nullptr;
  }
  return device;
}

const char* GlDevice::QuadVertexShader() { return kVertexShader; }

GlDevice::GlDevice(std::unique_ptr<hlv::platform::EglContext> context) : context_(std::move(context)) {}

GlDevice::~GlDevice() {
  // Prepare can fail before the entry points are loaded, hence the test of DeleteProgram. Ids that
  // are still 0 need no test, as GL ignores them in these calls.
  if (context_->MakeCurrent() && gl_.DeleteProgram) {
    gl_.DeleteProgram(scene_.id);
    gl_.DeleteProgram(sprite_.id);
    gl_.DeleteSamplers(1, &sampler_);
  }
}

std::uint32_t GlDevice::Release() {
  // The count is kept in a local because the member is gone after the delete. The decrement is
  // atomic, so just one caller can see 0.
  const std::uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

bool GlDevice::Prepare() {
  if (!context_->MakeCurrent() || !gl_.Load(*context_)) return false;
  if (!Link(&scene_) || !Link(&sprite_)) return false;
  GLint size = 0;
  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  // A limit that is not positive becomes 0, and GlTarget::Allocate then refuses every size.
  maxTextureSize_ = size > 0 ? static_cast<std::uint32_t>(size) : 0;
  GLint samples = 0;
  gl_.GetIntegerv(GL_MAX_SAMPLES, &samples);
  maxSamples_ = samples > 0 ? static_cast<std::uint32_t>(samples) : 0;
  if (gl_.HasExtension("GL_EXT_texture_filter_anisotropic") || gl_.HasExtension("GL_ARB_texture_filter_anisotropic")) {
    GLfloat anisotropy = 1.0f;
    gl_.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &anisotropy);
    // A value above 1 also tells SetFilter that the extension is there.
    if (anisotropy > 1.0f) maxAnisotropy_ = anisotropy;
  }
  gl_.GenSamplers(1, &sampler_);
  if (!sampler_) return false;
  gl_.SamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl_.SamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Comes after the anisotropy query and GenSamplers, since SetFilter uses the results of both.
  SetFilter(GL_NEAREST);
  gl_.BindSampler(0, sampler_);
  // Depth from 0 to 1 as the projections expect it; without clip control
  // their near plane of 0 still maps every depth to 1.
  if (gl_.ClipControl) {
    gl_.ClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    zeroToOneDepth_ = true;
  }
  // GL holds an error until it is asked for, so this one check covers the set-up calls above.
  return gl_.GetError() == GL_NO_ERROR;
}

GLuint GlDevice::BuildProgram(const char* vertexSource, const char* fragmentSource) const {
  const GLuint vertex = Compile(gl_, GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = Compile(gl_, GL_FRAGMENT_SHADER, fragmentSource);
  GLuint program = 0;
  GLint linked = GL_FALSE;
  // The program is created only when both shaders compiled; otherwise `linked` stays GL_FALSE and
  // the failure path below serves every case.
  if (vertex && fragment && (program = gl_.CreateProgram()) != 0) {
    gl_.AttachShader(program, vertex);
    gl_.AttachShader(program, fragment);
    gl_.LinkProgram(program);
    gl_.GetProgramiv(program, GL_LINK_STATUS, &linked);
  }
  // Shaders attached to a program are only marked here and go when the program does. Deleting 0,
  // after a failed compile, does nothing.
  gl_.DeleteShader(vertex);
  gl_.DeleteShader(fragment);
  if (linked != GL_TRUE) {
    gl_.DeleteProgram(program);
    return 0;
  }
  return program;
}

bool GlDevice::Link(GlProgram* program) const {
  program->id = BuildProgram(kVertexShader, kFragmentShader);
  if (!program->id) return false;
  program->world = gl_.GetUniformLocation(program->id, "world");
  program->view = gl_.GetUniformLocation(program->id, "view");
  program->projection = gl_.GetUniformLocation(program->id, "projection");
  program->factor = gl_.GetUniformLocation(program->id, "factor");
  // Uniform calls write to the program in use, so this must precede them. Prepare links the
  // sprite's program last and so leaves that one in use.
  gl_.UseProgram(program->id);
  // Unit 0 is the one Prepare binds the shared sampler to.
  gl_.Uniform1i(gl_.GetUniformLocation(program->id, "image"), 0);
  const Matrix identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  SetMatrix(program->world, identity);
  SetMatrix(program->view, identity);
  SetMatrix(program->projection, identity);
  // Opaque white multiplies the texture by 1, leaving its colours as they are until a caller sets
  // another factor.
  SetColor(program->factor, 0xFFFFFFFFu);
  return true;
}

// Changes the one shared sampler, so the setting holds for whatever is drawn through it until the
// next call. An anisotropy of 16 on a device that offers 8 is clamped to 8.
void GlDevice::SetFilter(GLint filter, float anisotropy) const {
  gl_.SamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, filter);
  gl_.SamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, filter);
  // Without the extension the parameter does not exist.
  if (maxAnisotropy_ > 1.0f)
    gl_.SamplerParameterf(sampler_, GL_TEXTURE_MAX_ANISOTROPY, std::clamp(anisotropy, 1.0f, maxAnisotropy_));
}

void GlDevice::SetClearColour(std::uint32_t argb) const {
  // A clear bypasses the fragment shader and its swap, so blue goes into GL's red here: 0xFF336699
  // becomes (0.6, 0.4, 0.2, 1.0).
  gl_.ClearColor(static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
}

void GlDevice::SetColor(GLint location, std::uint32_t argb) const {
  // Plain r, g, b, a order, because the fragment shader swaps after multiplying: 0xFF336699
  // becomes (0.2, 0.4, 0.6, 1.0).
  gl_.Uniform4f(location, static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                static_cast<float>(argb >> 24) / 255.0f);
}

}  // namespace UI
}  // namespace Helvar
