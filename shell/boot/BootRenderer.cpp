/*
 * Renders the animation offscreen, each frame feeding the next. Create builds the textures,
 * program, meshes and matrices and sets the blend, depth and culling state that Draw relies on.
 * Draw puts the backdrop and then the particles into frame, blends the trail over it and writes
 * the result back to trail, which ReadShown copies to memory. The steps inside Draw depend on
 * which target is bound, so their order matters.
 */
#include "shell/boot/BootRenderer.h"

#include <cmath>

#include "shell/boot/BootFringe.h"
#include "shell/engine/Sprite.h"
#include "shell/engine/gl/GlBlit.h"
#include "shell/engine/gl/GlColourWrites.h"
#include "shell/engine/gl/GlRenderTexture.h"
#include "shell/engine/math/Matrix3D.h"

namespace Helvar {

namespace {

using UI::GlRenderTexture;

constexpr float kPi = 3.14159265358979f;

// Positions with a colour each: the attribute's bytes are the vertex's
// little-endian ARGB, so it arrives as (b, g, r, a), the order every target
// holds its channels in (see GlProgram): it is written as it comes.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 view;
uniform mat4 projection;
out vec4 shade;
void main() {
  shade = colour;
  gl_Position = projection * (view * vec4(position, 1.0));
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec4 shade;
out vec4 colour;
void main() {
  colour = shade;
}
)";

// A vertex array over `vertices` (and `indices` when given).
struct Mesh {
  // indices stays 0 for a mesh drawn without them; count is then the number of vertices, otherwise
  // the number of indices.
  GLuint array = 0, vertices = 0, indices = 0;
  GLsizei count = 0;

  void Make(const UI::GlApi& gl, const std::vector<BootVertex>& data, const std::vector<std::uint32_t>* index) {
    gl.GenVertexArrays(1, &array);
    gl.BindVertexArray(array);
    gl.GenBuffers(1, &vertices);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertices);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(BootVertex)), data.data(),
                  GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BootVertex), nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BootVertex),
                           reinterpret_cast<const void*>(offsetof(BootVertex, argb)));
    count = static_cast<GLsizei>(data.size());
    if (index) {
      gl.GenBuffers(1, &indices);
      // The vertex array records this binding, so it has to be made while the array is bound;
      // DrawParticles then binds only the array.
      gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
      gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index->size() * sizeof(std::uint32_t)),
                    index->data(), GL_STATIC_DRAW);
      count = static_cast<GLsizei>(index->size());
    }
    gl.BindVertexArray(0);
  }
  void Free(const UI::GlApi& gl) {
    gl.DeleteVertexArrays(1, &array);
    gl.DeleteBuffers(1, &vertices);
    if (indices) gl.DeleteBuffers(1, &indices);
  }
};

UI::Matrix EyeProjection(const UI::Matrix& mono, float sign) {
  UI::Matrix eye = mono;
  eye.m[2][0] = 0.001f * sign;
  eye.m[3][0] = 0.05f * sign;
  return eye;
}

}  // namespace

struct BootRenderer::Parts {
  UI::GlDevice* device = nullptr;  // one reference
  UI::ISprite* sprite = nullptr;
  std::unique_ptr<BootFringe> fringe;
  GLuint program = 0;
  GLint view = -1, projection = -1;
  Mesh particles, backdrop;
  std::unique_ptr<GlRenderTexture> frame, trail, stereo, back;
  // The fully visible backdrop, made at the first frame that shows it.
  std::unique_ptr<GlRenderTexture> opaqueBackdrop;
  // Set at the first attempt, so a texture that could not be made is not tried again each frame;
  // Draw then draws the backdrop directly.
  bool opaqueBackdropTried = false;
  UI::Matrix backdropView{}, mono{}, left{}, right{};
  int width = 0, height = 0;
  // ReadShown returns a reference to this buffer, and its next call overwrites the contents.
  std::vector<std::uint32_t> shown;

  // Also runs when Create gives up half way: GL ignores the deletion of name 0, so meshes and a
  // program not yet made do no harm.
  ~Parts() {
    if (device && device->MakeCurrent()) {
      const UI::GlApi& gl = device->gl();
      particles.Free(gl);
      backdrop.Free(gl);
      gl.DeleteProgram(program);
    }
    // Reset by hand because members are destroyed only after this body, when the device reference
    // is already released; the fringe still calls the device in its destructor.
    fringe.reset();
    frame.reset();
    trail.reset();
    stereo.reset();
    back.reset();
    opaqueBackdrop.reset();
    if (sprite) sprite->Release();
    if (device) device->Release();
  }

  const UI::GlApi& gl() const { return device->gl(); }

  void UseScene(const UI::Matrix& viewMatrix, const UI::Matrix& projectionMatrix) const {
    gl().UseProgram(program);
    device->SetMatrix(view, viewMatrix);
    device->SetMatrix(projection, projectionMatrix);
  }
  // The backdrop, faded by `alpha` in every channel, into the bound target.
  void DrawBackdrop(std::uint32_t alpha) const {
    UseScene(backdropView, mono);
    // The backdrop lies close to its own camera. If it wrote depth, it would hide the streaks
    // farther away than that.
    gl().DepthMask(GL_FALSE);
    const float f = static_cast<float>(alpha) / 255.0f;
    // Gives source × f + target × (1 - f) in all four channels. Over a cleared target, alpha 128
    // makes f about 0.502, so opaque white becomes 0.502 in each channel, which is premultiplied.
    gl().BlendColor(f, f, f, f);
    gl().BlendFunc(GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR);
    gl().BindVertexArray(backdrop.array);
    gl().DrawArrays(GL_TRIANGLE_FAN, 0, backdrop.count);
    // glClear obeys the depth mask too, so it must be on again before the next depth clear.
    gl().DepthMask(GL_TRUE);
    gl().BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  void DrawParticles() const {
    gl().BindVertexArray(particles.array);
    gl().DrawElements(GL_TRIANGLES, particles.count, GL_UNSIGNED_INT, nullptr);
  }
  static void Clear(const UI::GlApi& gl, GLbitfield what) {
    gl.ClearColor(0, 0, 0, 0);
    // The clear values stay set; the stereo passes in Draw clear depth without giving them again.
    gl.ClearDepth(1.0);
    gl.Clear(what);
  }
  void DrawTexture(const GlRenderTexture& texture, float x, float y, std::uint32_t colour) const {
    const UI::Vector3F at{x, y, 0};
    sprite->Draw(texture.texture(), nullptr, nullptr, &at, colour);
    sprite->Flush();
  }
};

BootRenderer::BootRenderer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

BootRenderer::~BootRenderer() = default;

std::unique_ptr<BootRenderer> BootRenderer::Create(UI::GlDevice* device, int width, int height, int stereo,
                                                   const BootMeshes& meshes) {
  auto parts = std::make_unique<Parts>();
  // Taken before the first early return, so that the Release in ~Parts is matched on every path.
  device->AddRef();
  parts->device = device;
  parts->width = width;
  parts->height = height;
  const UI::GlApi& gl = device->gl();
  const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
  parts->frame.reset(GlRenderTexture::Create(device, w, h, true));
  parts->trail.reset(GlRenderTexture::Create(device, w, h, true));
  parts->program = device->BuildProgram(kVertexShader, kFragmentShader);
  parts->fringe = BootFringe::Create(device);
  if (!parts->frame || !parts->trail || !parts->program || !parts->fringe ||
      Failed(UI::CreateSprite(device, &parts->sprite)))
    return nullptr;
  parts->view = gl.GetUniformLocation(parts->program, "view");
  parts->projection = gl.GetUniformLocation(parts->program, "projection");
  if (stereo >= 1 && stereo <= 4) {
    parts->stereo.reset(GlRenderTexture::Create(device, w, h, true));
    if (stereo <= 3) parts->back.reset(GlRenderTexture::Create(device, w, h, false));
    if (!parts->stereo || (stereo <= 3 && !parts->back)) stereo = 0;
  } else {
    stereo = 0;
  }
  parts->particles.Make(gl, meshes.particles, &meshes.indices);
  parts->backdrop.Make(gl, meshes.backdrop, nullptr);

  // At 1920 x 1080 ratio is 0.5625 and the eye stands at z = -1.125. A vertical field of kPi / 4
  // then sees about 0.83 to either side, inside the backdrop's -1 to 1, so no edge shows.
  const float ratio = static_cast<float>(std::min(width, height)) / static_cast<float>(std::max(width, height));
  parts->backdropView = UI::MatrixLookAt({0, 0, -2 * ratio}, {0, 0, 0}, {0, 1, 0});
  parts->mono = UI::MatrixPerspectiveFov(kPi / 4, static_cast<float>(width) / static_cast<float>(height), 0.1f, 100.0f);
  parts->left = EyeProjection(parts->mono, 1);
  parts->right = EyeProjection(parts->mono, -1);

  // Blending of premultiplied colours, depth as Direct3D keeps it, and its
  // default culling, which keeps clockwise faces.
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.Enable(GL_BLEND);
  gl.BlendEquation(GL_FUNC_ADD);
  gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.Enable(GL_CULL_FACE);
  gl.FrontFace(GL_CW);
  gl.CullFace(GL_BACK);
  // GL keeps an error until it is read, so this one check covers the buffers and state set up
  // above. An error left over from before Create fails it as well.
  if (gl.GetError() != GL_NO_ERROR) return nullptr;

  std::unique_ptr<BootRenderer> renderer(new BootRenderer(std::move(parts)));
  renderer->stereo_ = stereo;
  renderer->ClearTrail();
  return renderer;
}

// Draw blends the trail over the new frame; cleared to transparent black, it adds nothing to the
// first one.
void BootRenderer::ClearTrail() {
  parts_->trail->Bind();
  Parts::Clear(parts_->gl(), GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void BootRenderer::Draw(float t, std::uint8_t alpha) {
  Parts& p = *parts_;
  const UI::GlApi& gl = p.gl();
  const std::uint32_t a = alpha;
  const std::uint32_t c = a << 24 | a << 16 | a << 8 | a;
  const auto w = static_cast<std::uint32_t>(p.width), h = static_cast<std::uint32_t>(p.height);

  // Fully visible, the backdrop is the same picture in every frame: it is
  // drawn once, as any frame draws it, and then copied.
  if (a == 255 && !p.opaqueBackdropTried) {
    p.opaqueBackdropTried = true;
    p.opaqueBackdrop.reset(GlRenderTexture::Create(p.device, w, h, false));
    if (p.opaqueBackdrop) {
      p.opaqueBackdrop->Bind();
      Parts::Clear(gl, GL_COLOR_BUFFER_BIT);
      p.DrawBackdrop(255);
    }
  }
  if (a == 255 && p.opaqueBackdrop) {
    UI::CopyFramebuffer(gl, p.opaqueBackdrop->framebuffer(), p.frame->framebuffer(), w, h);
    p.frame->Bind();
    // The last frame's streaks left their depth here, and it would hide parts of the new ones.
    Parts::Clear(gl, GL_DEPTH_BUFFER_BIT);
  } else {
    p.frame->Bind();
    Parts::Clear(gl, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    p.DrawBackdrop(a);
  }

  // The camera flies along z through the layers.
  const UI::Matrix camera = UI::MatrixLookAt({0, 0, t}, {0, 0, t + 1}, {0, 1, 0});
  // How much of the last picture remains: 0x22 is 34/255, about 13%. The mono case raises it to
  // 0x99, 60%, so its streaks linger longer.
  std::uint32_t trailColour = 0x22222222;
  switch (stereo_) {
    case 4:
      UI::DrawAnaglyphPasses(gl, [&](bool leftEye) {
        // Both eyes draw into the same frame; without this the left eye's streaks could hide the
        // right eye's.
        if (!leftEye) gl.Clear(GL_DEPTH_BUFFER_BIT);
        p.UseScene(camera, leftEye ? p.left : p.right);
        p.DrawParticles();
      });
      break;
    case 1:
    case 2:
    case 3: {
      // Copied before any streak is drawn, so both eyes start from the same backdrop.
      UI::CopyFramebuffer(gl, p.frame->framebuffer(), p.stereo->framebuffer(), w, h);
      p.frame->Bind();
      p.UseScene(camera, p.left);
      p.DrawParticles();
      p.stereo->Bind();
      gl.Clear(GL_DEPTH_BUFFER_BIT);
      p.UseScene(camera, p.right);
      p.DrawParticles();
      const UI::HalfLayout layout = stereo_ == 1   ? UI::HalfLayout::kCropped
                                    : stereo_ == 2 ? UI::HalfLayout::kSqueezed
                                                   : UI::HalfLayout::kLetterboxed;
      UI::ComposeHalves(*p.device, p.frame->framebuffer(), p.stereo->framebuffer(), p.back->framebuffer(), w, h,
                        layout, GL_NEAREST, a << 24);
      UI::CopyFramebuffer(gl, p.back->framebuffer(), p.frame->framebuffer(), w, h);
      // The sprite draws the trail into the bound target, which must be frame again.
      p.frame->Bind();
      break;
    }
    default:
      p.UseScene(camera, p.mono);
      p.DrawParticles();
      trailColour = 0x99999999;
      break;
  }
  // An index buffer bound by later code would otherwise be recorded in the particles' array.
  gl.BindVertexArray(0);

  // Last frame's picture over this one, then this one back into the
  // trail with its colour fringe.
  p.sprite->Begin(0);
  p.DrawTexture(*p.trail, 0, 0, trailColour);
  p.sprite->End();
  // The fringe would shift red against the other channels, which here belong to different eyes, so
  // the picture is copied unshifted.
  if (stereo_ == 4) {
    UI::CopyFramebuffer(gl, p.frame->framebuffer(), p.trail->framebuffer(), w, h);
  } else {
    // Cleared only now that the sprite has drawn the old picture into frame; the fringe needs
    // colour 0 and depth 1.
    p.trail->Bind();
    Parts::Clear(gl, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Up to t = 0 the whole picture is scaled by the opacity, alpha 128 giving 0x80808080; after
    // that white leaves it unchanged.
    const std::uint32_t colour = t > 0 ? 0xFFFFFFFFu : c;
    p.fringe->Draw(*p.frame, colour);
  }
}

const std::vector<std::uint32_t>& BootRenderer::ReadShown() {
  Parts& p = *parts_;
  const UI::GlApi& gl = p.gl();
  p.shown.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, p.trail->framebuffer());
  // Rows of 4-byte pixels need no padding at this alignment. At 8, a width of 3 would take 16
  // bytes a row instead of 12 and overrun the buffer.
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  // The targets hold B, G, R, A: read as RGBA bytes they are 0xAARRGGBB.
  gl.ReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, p.shown.data());
  return p.shown;
}

}  // namespace Helvar
