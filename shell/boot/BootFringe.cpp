#include "shell/boot/BootFringe.h"

#include "shell/engine/math/Matrix3D.h"

namespace Helvar {

namespace {

// Texels modulated and written as the sprite writes them: red and blue
// swapped into the target's order (see GlProgram). Green and alpha come
// from the texel one pixel left and one row up (GL's rows run upwards),
// none in the first column and the top row.
const char* const kFragmentShader = R"(#version 330 core
in vec2 uv;
uniform sampler2D image;
uniform vec4 factor;
uniform bool shifted;
out vec4 colour;
vec4 Written(vec4 texel) { return (texel * factor).bgra; }
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  vec4 here = Written(texelFetch(image, at, 0));
  vec4 diagonal = vec4(0.0);
  if (at.x >= 1 && at.y + 1 < textureSize(image, 0).y) diagonal = Written(texelFetch(image, at + ivec2(-1, 1), 0));
  float red = shifted ? Written(texture(image, uv)).b : 0.0;
  colour = vec4(here.r, diagonal.g, red, diagonal.a);
}
)";

// Position and texture coordinates, as the sprite's quads have them.
struct QuadVertex {
  float x, y, z, u, v;
};

// The sprite's quad for the whole texture at (-0.5, -0.5), then the last
// column and the last row as strips behind it (depth 0.5 against its 0):
// they only fill what the quad left clear.
constexpr GLint kStripVertices = 4;
constexpr GLsizei kQuadVertices = 4;

}  // namespace

std::unique_ptr<BootFringe> BootFringe::Create(UI::GlDevice* device) {
  std::unique_ptr<BootFringe> fringe(new BootFringe(device));
  const UI::GlApi& gl = device->gl();
  fringe->program_ = device->BuildProgram(UI::GlDevice::QuadVertexShader(), kFragmentShader);
  if (!fringe->program_) return nullptr;
  gl.UseProgram(fringe->program_);
  gl.Uniform1i(gl.GetUniformLocation(fringe->program_, "image"), 0);
  const UI::Matrix identity = UI::MatrixIdentity();
  device->SetMatrix(gl.GetUniformLocation(fringe->program_, "world"), identity);
  device->SetMatrix(gl.GetUniformLocation(fringe->program_, "view"), identity);
  fringe->projection_ = gl.GetUniformLocation(fringe->program_, "projection");
  fringe->factor_ = gl.GetUniformLocation(fringe->program_, "factor");
  fringe->shifted_ = gl.GetUniformLocation(fringe->program_, "shifted");
  gl.GenVertexArrays(1, &fringe->array_);
  gl.GenBuffers(1, &fringe->buffer_);
  if (!fringe->array_ || !fringe->buffer_) return nullptr;
  gl.BindVertexArray(fringe->array_);
  gl.BindBuffer(GL_ARRAY_BUFFER, fringe->buffer_);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                         reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
  gl.EnableVertexAttribArray(0);
  gl.EnableVertexAttribArray(1);
  gl.BindVertexArray(0);
  return fringe;
}

BootFringe::~BootFringe() {
  if (!device_->MakeCurrent()) return;
  const UI::GlApi& gl = device_->gl();
  gl.DeleteProgram(program_);
  if (buffer_) gl.DeleteBuffers(1, &buffer_);
  if (array_) gl.DeleteVertexArrays(1, &array_);
}

void BootFringe::Place(std::uint32_t width, std::uint32_t height) {
  width_ = width;
  height_ = height;
  const UI::GlApi& gl = device_->gl();
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  // The sprite's vertices for a rendered texture drawn whole at (-0.5,
  // -0.5): v runs from 1 at the top to 0, as its rows do.
  const float o = -0.5f;
  const QuadVertex vertices[kQuadVertices + 2 * kStripVertices] = {
      {o, o, 0, 0, 1}, {o + w, o, 0, 1, 1}, {o, o + h, 0, 0, 0}, {o + w, o + h, 0, 1, 0},
      {w - 1, 0, 0.5f, 0, 0}, {w, 0, 0.5f, 0, 0}, {w - 1, h, 0.5f, 0, 0}, {w, h, 0.5f, 0, 0},
      {0, h - 1, 0.5f, 0, 0}, {w, h - 1, 0.5f, 0, 0}, {0, h, 0.5f, 0, 0}, {w, h, 0.5f, 0, 0},
  };
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  gl.BufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
  // The sprite's projection of a viewport over the whole target, depth 0 to 1.
  gl.UseProgram(program_);
  device_->SetMatrix(projection_, UI::MatrixOrthoOffCenter(0, w, h, 0, 0, 1));
}

void BootFringe::Draw(const UI::GlRenderTexture& frame, std::uint32_t colour) {
  const UI::GlApi& gl = device_->gl();
  if (frame.width() != width_ || frame.height() != height_) Place(frame.width(), frame.height());
  gl.UseProgram(program_);
  device_->SetColor(factor_, colour);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, frame.texture()->id());
  gl.BindVertexArray(array_);
  // Every channel is written over the cleared target: no blending needed.
  gl.Disable(GL_BLEND);
  gl.Disable(GL_CULL_FACE);
  gl.Uniform1i(shifted_, 1);
  gl.DrawArrays(GL_TRIANGLE_STRIP, 0, kQuadVertices);
  gl.Uniform1i(shifted_, 0);
  gl.DrawArrays(GL_TRIANGLE_STRIP, kQuadVertices, kStripVertices);
  gl.DrawArrays(GL_TRIANGLE_STRIP, kQuadVertices + kStripVertices, kStripVertices);
  gl.Enable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.BindVertexArray(0);
}

}  // namespace Helvar
