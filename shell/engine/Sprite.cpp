/*
 * Draws textured rectangles in viewport pixels through the device's sprite program. Begin makes
 * the quad if needed, captures the caller's GL state and sets the sprite's own; Draw then refills
 * the one quad and draws it at once, and End puts the captured state back. Draw sets only the
 * vertices, transform, texture and colour, so the program, vertex array and texture unit chosen by
 * Begin must stay in place until End. Losing or resetting the device drops the quad, and the next
 * Begin builds it again.
 */
#include "shell/engine/Sprite.h"

#include <atomic>
#include <memory>
#include <new>

#include "shell/engine/gl/GlDevice.h"
#include "shell/engine/gl/GlTexture.h"
#include "shell/engine/math/Matrix3D.h"
#include "shell/engine/math/RayCast.h"

namespace Helvar {
namespace UI {
namespace {

// The GL state a sprite changes, as Begin found it.
struct StateBlock {
  GLint program = 0;
  GLint vertexArray = 0;
  GLint arrayBuffer = 0;
  GLint activeTexture = GL_TEXTURE0;
  GLint texture = 0;
  GLboolean depthMask = GL_TRUE;
  GLboolean cullFace = GL_FALSE;

  // The active unit is read before switching to unit 0, since the texture binding query answers
  // for the active unit only. Unit 0 is still active on return.
  void Capture(const GlApi& gl) {
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &program);
    gl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    gl.GetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    gl.GetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    cullFace = gl.IsEnabled(GL_CULL_FACE);
  }

  void Apply(const GlApi& gl) const {
    gl.UseProgram(static_cast<GLuint>(program));
    gl.BindVertexArray(static_cast<GLuint>(vertexArray));
    gl.BindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    // Comes after the texture is rebound, as that had to happen on unit 0.
    gl.ActiveTexture(static_cast<GLenum>(activeTexture));
    gl.DepthMask(depthMask);
    // Only the enabled case needs work, because the sprite never turns culling on itself.
    if (cullFace) gl.Enable(GL_CULL_FACE);
  }
};

// Four vertices of position and texture coordinates, drawn as a strip.
struct Quad {
  GLuint vertexArray = 0;
  GLuint buffer = 0;
};

class Sprite final : public ISprite {
 public:
  explicit Sprite(GlDevice* device) : device_(device), transform_(MatrixIdentity()) { device_->AddRef(); }

  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    if (!out) return E_INVALIDARG;
    if (iid == IID_ID3DXSprite || iid == IID_ComUnknown) {
      AddRef();
      *out = static_cast<ISprite*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

  std::uint32_t AddRef() override { return ++references_; }

  std::uint32_t Release() override {
    // The count is kept in a local because the object may be gone by the return.
    const std::uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HLVRESULT GetDevice(GlDevice** device) override {
    if (!device) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return S_OK;
  }

  HLVRESULT GetTransform(Matrix* transform) override {
    if (!transform) return D3DERR_INVALIDCALL;
    *transform = transform_;
    return S_OK;
  }

  HLVRESULT SetTransform(const Matrix* transform) override {
    if (!transform) return D3DERR_INVALIDCALL;
    transform_ = *transform;
    return S_OK;
  }

  HLVRESULT SetWorldViewRH(const Matrix*, const Matrix*) override { return E_NOTIMPL; }
  HLVRESULT SetWorldViewLH(const Matrix*, const Matrix*) override { return E_NOTIMPL; }

  HLVRESULT Begin(std::uint32_t) override {
    if (!device_->MakeCurrent()) return D3DERR_INVALIDCALL;
    const GlApi& gl = device_->gl();
    // Runs before Capture and restores the bindings it changes, so that Capture records the
    // caller's vertex array and buffer and not the sprite's.
    if (!quad_.buffer) MakeQuad(gl);
    if (!saved_) {
      // Allocated once and reused by later Begin calls. A failure returns before any sprite state
      // is set, with begun_ still false.
      saved_.reset(new (std::nothrow) StateBlock);
      if (!saved_) return E_OUTOFMEMORY;
    }
    saved_->Capture(gl);
    ApplySpriteState(gl);
    begun_ = true;
    return S_OK;
  }

  HLVRESULT Draw(GlTexture* texture, const SpriteRect* source, const Vector3F* centre, const Vector3F* position,
                 std::uint32_t color) override {
    if (!begun_ || !texture || !texture->id()) return D3DERR_INVALIDCALL;
    const float width = static_cast<float>(texture->width());
    const float height = static_cast<float>(texture->height());
    const SpriteRect rect = source ? *source
                                   : SpriteRect{0, 0, static_cast<std::int32_t>(texture->width()),
                                                static_cast<std::int32_t>(texture->height())};
    const Vector3F c = centre ? *centre : Vector3F{0, 0, 0};
    const Vector3F p = position ? *position : Vector3F{0, 0, 0};
    // Begin succeeds even when the quad could not be made; the failure shows up here.
    if (!quad_.buffer || !device_->MakeCurrent()) return D3DERR_INVALIDCALL;
    // The centre is the point of the image that lands on the position: position (100, 50) with
    // centre (16, 16) puts the top-left corner at (84, 34).
    const Vector3F o = Subtract(p, c);
    const float w = static_cast<float>(rect.right - rect.left);
    const float h = static_cast<float>(rect.bottom - rect.top);
    const float u0 = static_cast<float>(rect.left) / width, u1 = static_cast<float>(rect.right) / width;
    // A rendered texture holds the bottom of its picture in row 0.
    const float top = static_cast<float>(rect.top) / height, bottom = static_cast<float>(rect.bottom) / height;
    // For a 256 x 128 texture and the rect 64, 32, 128, 96, u runs from 0.25 to 0.5 and v from
    // 0.25 to 0.75. When the texture is rendered, v runs from 0.75 down to 0.25, which picks the
    // same rows of the picture.
    const float v0 = texture->rendered() ? 1.0f - top : top, v1 = texture->rendered() ? 1.0f - bottom : bottom;
    // Strip order: top left, top right, bottom left, bottom right. The size comes from the rect,
    // so one texel covers one pixel until the transform scales it.
    const PatchVertex vertices[4] = {{o.x, o.y, o.z, u0, v0},
                                     {o.x + w, o.y, o.z, u1, v0},
                                     {o.x, o.y + h, o.z, u0, v1},
                                     {o.x + w, o.y + h, o.z, u1, v1}};
    const GlApi& gl = device_->gl();
    const GlProgram& program = device_->spriteProgram();
    gl.BindBuffer(GL_ARRAY_BUFFER, quad_.buffer);
    // Orphaning the old store lets the driver keep drawing from it.
    gl.BufferData(GL_ARRAY_BUFFER, sizeof vertices, nullptr, GL_DYNAMIC_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
    // Sent with each draw, so a SetTransform between two draws takes effect on the second.
    device_->SetMatrix(program.world, transform_);
    gl.BindTexture(GL_TEXTURE_2D, texture->id());
    device_->SetColor(program.factor, color);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return S_OK;
  }

  // Nothing is ever queued, so this only reports whether a Begin is open.
  HLVRESULT Flush() override { return begun_ ? S_OK : D3DERR_INVALIDCALL; }

  HLVRESULT End() override {
    if (!begun_) return D3DERR_INVALIDCALL;
    if (saved_ && device_->MakeCurrent()) saved_->Apply(device_->gl());
    // The state block stays allocated for the next Begin.
    begun_ = false;
    return S_OK;
  }

  HLVRESULT OnLostDevice() override {
    if (saved_ && device_->MakeCurrent()) saved_->Apply(device_->gl());
    saved_.reset();
    return OnResetDevice();
  }

  // Closes an open Begin without restoring state; further draws are refused until the next Begin.
  // The transform is kept.
  HLVRESULT OnResetDevice() override {
    FreeQuad();
    begun_ = false;
    return S_OK;
  }

 private:
  // Private, so that deletion goes through Release. The quad is freed first because that needs the
  // device.
  ~Sprite() {
    FreeQuad();
    device_->Release();
  }

  void MakeQuad(const GlApi& gl) {
    GLint previousArray = 0, previousBuffer = 0;
    gl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
    gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    gl.GenVertexArrays(1, &quad_.vertexArray);
    gl.GenBuffers(1, &quad_.buffer);
    gl.BindVertexArray(quad_.vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, quad_.buffer);
    gl.BufferData(GL_ARRAY_BUFFER, 4 * sizeof(PatchVertex), nullptr, GL_DYNAMIC_DRAW);
    // The attribute pointers record the buffer bound at this moment in the vertex array, so Draw
    // binds the buffer only to refill it.
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PatchVertex), nullptr);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(PatchVertex),
                           reinterpret_cast<const void*>(offsetof(PatchVertex, u)));
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(1);
    gl.BindVertexArray(static_cast<GLuint>(previousArray));
    gl.BindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
    if (!quad_.vertexArray || !quad_.buffer) FreeQuad();
  }

  void FreeQuad() {
    if (quad_.buffer && device_->MakeCurrent()) {
      device_->gl().DeleteBuffers(1, &quad_.buffer);
      device_->gl().DeleteVertexArrays(1, &quad_.vertexArray);
    }
    // The names are cleared even when the context could not be made current, so Begin sees an
    // empty quad and makes a new one.
    quad_ = Quad{};
  }

  // Pixels of the current viewport with y growing down; GL's pixel centres
  // lie at +0.5 already, so texel centres meet pixel centres unshifted.
  void ApplySpriteState(const GlApi& gl) {
    GLint viewport[4] = {0, 0, 1, 1};
    GLfloat depthRange[2] = {0, 1};
    gl.GetIntegerv(GL_VIEWPORT, viewport);
    gl.GetFloatv(GL_DEPTH_RANGE, depthRange);
    const float x = static_cast<float>(viewport[0]), y = static_cast<float>(viewport[1]);
    const float w = static_cast<float>(viewport[2]), h = static_cast<float>(viewport[3]);
    const GlProgram& program = device_->spriteProgram();
    gl.UseProgram(program.id);
    gl.BindVertexArray(quad_.vertexArray);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    device_->SetColor(program.factor, 0xFFFFFFFFu);
    device_->SetMatrix(program.world, transform_);
    device_->SetMatrix(program.view, MatrixIdentity());
    // Passing y + h as the bottom and y as the top turns the axis over: in a 1280 x 720 viewport
    // at 0, 0, y = 0 is the top edge and y = 720 the bottom.
    device_->SetMatrix(program.projection, MatrixOrthoOffCenter(x, x + w, y + h, y, depthRange[0], depthRange[1]));
  }

  // Starts at 1 for the creator's reference. Only this count is atomic; the other fields are
  // plain.
  std::atomic<std::uint32_t> references_{1};
  GlDevice* device_;
  std::unique_ptr<StateBlock> saved_;
  Quad quad_;
  Matrix transform_;
  bool begun_ = false;
};

}  // namespace

// On D3DERR_INVALIDCALL *out is not written; on E_OUTOFMEMORY it is null.
HLVRESULT CreateSprite(GlDevice* device, ISprite** out) {
  if (!device || !out) return D3DERR_INVALIDCALL;
  *out = new (std::nothrow) Sprite(device);
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace UI
}  // namespace Helvar
