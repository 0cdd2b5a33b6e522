// The engine's frame: viewport, camera, background, features and drawing.
#include <chrono>
#include <cmath>

#include "shell/engine/EngineLog.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/gl/GlBlit.h"
#include "shell/engine/gl/GlColourWrites.h"
#include "shell/engine/math/Matrix3D.h"

namespace Helvar {
namespace UI {
namespace {

constexpr float kPi = 3.14159265358979f;

// An object without a picture, or in colour 0 (its premultiplied pixels
// times 0, added to what lies below), changes no pixel.
RenderObjectGL* Drawn(RenderObject* listed) {
  RenderObjectGL* object = RenderObjectGL::From(listed);
  return object && object->texture && object->color != 0 ? object : nullptr;
}

std::uint32_t TickMs() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

void RenderEngineGL::ApplyViewport(std::uint32_t width, std::uint32_t height) {
  viewportWidth_ = width;
  viewportHeight_ = height;
  aspect_ = static_cast<float>(width) / static_cast<float>(height);
  pickStep_ = std::tan(kPi / 8) * kFarDistance / (static_cast<float>(width) / 2) * aspect_;
  cameraDistance_ = (static_cast<float>(height) / 2500.0f - 0.55f) * diameter_;
  view_.m[3][2] = cameraDistance_;

  // Premultiplied colour. A near plane of 0 maps every depth to 1, so that
  // objects are drawn in list order and later ones win. Rasterisers
  // interpolate that 1 to 1 +- a rounding step (softpipe truncates it into
  // the 16-bit buffer), and LEQUAL then hides parts of a later object behind
  // an earlier one: a depth test could only ever pass, which is what equal
  // depths meant. It is off, so no frame clears or writes the depth buffer
  // (llvmpipe's clear of it took longer than the colour's).
  const GlApi& gl = device_->gl();
  gl.Disable(GL_DEPTH_TEST);
  gl.Enable(GL_DEPTH_CLAMP);
  gl.Enable(GL_BLEND);
  gl.BlendEquation(GL_FUNC_ADD);
  gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.Disable(GL_CULL_FACE);

  const float cot = 1.0f / std::tan(kPi / 8);
  monoProjection_ = Matrix{};
  monoProjection_.m[0][0] = cot / aspect_;
  monoProjection_.m[1][1] = cot;
  monoProjection_.m[2][2] = 1.0f;
  monoProjection_.m[2][3] = 1.0f;
  const GlProgram& program = device_->sceneProgram();
  gl.UseProgram(program.id);
  device_->SetMatrix(program.world, MatrixIdentity());
  device_->SetMatrix(program.view, view_);
  device_->SetMatrix(program.projection, monoProjection_);
  device_->SetColor(program.factor, 0xFFFFFFFFu);
}

void RenderEngineGL::SetCamera(const Vector& position, const Vector& angles) {
  const float a = -angles.z, b = -angles.x, c = -angles.y;
  const float sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b), sc = std::sin(c),
              cc = std::cos(c);
  Matrix rotation = MatrixIdentity();
  rotation.m[0][0] = sb * sa * sc + cc * ca;
  rotation.m[0][1] = sb * ca * sc + cc * sa;
  rotation.m[0][2] = -sc * cb;
  rotation.m[1][0] = -cb * sa;
  rotation.m[1][1] = cb * ca;
  rotation.m[1][2] = sb;
  rotation.m[2][0] = sc * ca - sb * sa * cc;
  rotation.m[2][1] = sc * sa - sb * ca * cc;
  rotation.m[2][2] = cc * cb;
  view_ = MatrixMultiply(rotation, MatrixTranslation(-position.x, -position.y, cameraDistance_ - position.z));
  if (device_ && device_->MakeCurrent()) {
    device_->gl().UseProgram(device_->sceneProgram().id);
    device_->SetMatrix(device_->sceneProgram().view, view_);
  }
  Invalidate();
}

bool RenderEngineGL::SetBackground(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height) {
  if (!pixels) {
    delete backgroundTexture_;
    backgroundTexture_ = nullptr;
    Invalidate();
    return true;
  }
  GlTexture* texture = GlTexture::Create(device_, width, height, pixels);
  if (!texture) return false;
  delete backgroundTexture_;
  backgroundTexture_ = texture;
  FitBackground();
  Invalidate();
  return true;
}

void RenderEngineGL::FitBackground() {
  // Cover the whole viewport, centred; the overflow on one axis is cut
  // equally from both sides.
  const std::int64_t vw = viewportWidth_, vh = viewportHeight_;
  const std::int64_t iw = backgroundTexture_->width(), ih = backgroundTexture_->height();
  backgroundMatrix_ = MatrixIdentity();
  const std::int64_t fittedHeight = vw * ih / iw;
  if (fittedHeight <= vh) {
    backgroundMatrix_.m[0][0] = backgroundMatrix_.m[1][1] = static_cast<float>(vh) / static_cast<float>(ih);
    backgroundMatrix_.m[3][0] = -static_cast<float>((vh * iw / ih - vw + 1) / 2);
  } else {
    backgroundMatrix_.m[0][0] = backgroundMatrix_.m[1][1] = static_cast<float>(vw) / static_cast<float>(iw);
    backgroundMatrix_.m[3][1] = -static_cast<float>((fittedHeight - vh + 1) / 2);
  }
}

bool RenderEngineGL::SetCursor(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height) {
  if (!pixels) return false;
  if (cursorTexture_ && cursorTexture_->width() == width && cursorTexture_->height() == height)
    return cursorTexture_->Update(pixels);
  GlTexture* texture = GlTexture::Create(device_, width, height, pixels);
  if (!texture) return false;
  delete cursorTexture_;
  cursorTexture_ = texture;
  cursorCentreX_ = static_cast<float>(width / 2);
  cursorCentreY_ = static_cast<float>(height / 2);
  return true;
}

bool RenderEngineGL::Render(const RenderList& list, bool) {
  if (!device_ || !target_ || !target_->allocated() || !device_->MakeCurrent()) {
    EngineLog(LOG::DEBUG, L"Cannot begin scene.");
    return false;
  }
  clearFrame_ = ShowsOnlyClearColour(list);
  clearColour_ = backgroundColor_;
  if (!clearFrame_) DrawFrame(list);
  ++frames_;
  const std::uint32_t now = TickMs();
  const std::uint32_t elapsed = now - framesTick_;
  if (elapsed >= 1000) {
    framesPerSecond_ = static_cast<std::uint32_t>(std::uint64_t{frames_} * 1000 / elapsed);
    frames_ = 0;
    framesTick_ = now;
  }
  return true;
}

bool RenderEngineGL::BlursOver(const RenderList& list) const {
  return blurTexture_ && features_.motionBlur != 0 && list.count != 0;
}

bool RenderEngineGL::ShowsOnlyClearColour(const RenderList& list) const {
  // The picture, the cursor of side-by-side stereo and the blur's history
  // are drawn whatever the list holds.
  if (backgroundTexture_ || stereoTarget_ || BlursOver(list)) return false;
  for (std::uint32_t i = 0; i < list.count; ++i)
    if (Drawn(list.objects[i])) return false;
  return true;
}

void RenderEngineGL::DrawFrame(const RenderList& list) {
  const GlApi& gl = device_->gl();
  RenderTarget()->Bind();
  SetColourWrites(gl, kWriteAll);
  device_->SetClearColour(backgroundTexture_ ? 0u : backgroundColor_);
  gl.Clear(GL_COLOR_BUFFER_BIT);

  if (backgroundTexture_ && sprite_->Begin(0) == S_OK) {
    // The background colour's alpha dims the image.
    const std::uint32_t alpha = backgroundColor_ >> 24;
    sprite_->SetTransform(&backgroundMatrix_);
    sprite_->Draw(backgroundTexture_, nullptr, nullptr, nullptr, alpha * 0x01010101u);
    const Matrix identity = MatrixIdentity();
    sprite_->SetTransform(&identity);
    sprite_->End();
  }
  if (stereoTarget_) {
    DrawEyes(list);
  } else {
    if (features_.stereoMode == 2) {
      DrawAnaglyphPasses(gl, [&](bool leftEye) {
        UseProjection(leftEye ? leftProjection_ : rightProjection_);
        DrawScene(list, 0);
      });
      UseProjection(monoProjection_);
    } else {
      DrawScene(list, features_.analogFilter);
    }
    if (multisampleTarget_)
      CopyFramebuffer(gl, multisampleTarget_->framebuffer(), target_->framebuffer(), viewportWidth_, viewportHeight_);
  }
  RenderTarget()->Bind();
  if (BlursOver(list)) BlendMotionBlur();
}

GlTarget* RenderEngineGL::RenderTarget() const {
  if (multisampleTarget_) return multisampleTarget_;
  if (stereoTarget_ && leftEyeTarget_) return leftEyeTarget_;
  return target_;
}

void RenderEngineGL::UseProjection(const Matrix& projection) {
  device_->gl().UseProgram(device_->sceneProgram().id);
  device_->SetMatrix(device_->sceneProgram().projection, projection);
}

void RenderEngineGL::DrawEyes(const RenderList& list) {
  const GlApi& gl = device_->gl();
  // Both eyes start from the background drawn so far.
  if (backgroundTexture_)
    CopyFramebuffer(gl, RenderTarget()->framebuffer(), stereoTarget_->framebuffer(), viewportWidth_,
                    viewportHeight_);
  RenderTarget()->Bind();
  UseProjection(leftProjection_);
  DrawScene(list, features_.analogFilter);
  DrawCursor(leftProjection_.m[3][0]);

  stereoTarget_->Bind();
  if (!backgroundTexture_) {
    device_->SetClearColour(backgroundColor_);
    gl.Clear(GL_COLOR_BUFFER_BIT);
  }
  UseProjection(rightProjection_);
  DrawScene(list, features_.analogFilter);
  DrawCursor(rightProjection_.m[3][0]);
  UseProjection(monoProjection_);
  ComposeEyes();
}

void RenderEngineGL::DrawCursor(float eyeOffset) {
  // The system pointer cannot show where the user points in each half.
  if (!cursorTexture_ || sprite_->Begin(0) != S_OK) return;
  const Vector3F centre{cursorCentreX_, cursorCentreY_, 0};
  const Vector3F position{cursorX + eyeOffset, cursorY, 0};
  sprite_->Draw(cursorTexture_, nullptr, &centre, &position, 0xFFFFFFFFu);
  sprite_->End();
}

void RenderEngineGL::ComposeEyes() {
  const GlApi& gl = device_->gl();
  const HalfLayout layout = features_.stereoSideMode == 1   ? HalfLayout::kSqueezed
                            : features_.stereoSideMode == 2 ? HalfLayout::kLetterboxed
                                                            : HalfLayout::kCropped;
  const GLenum croppedFilter = multisampleTarget_ ? GL_LINEAR : GL_NEAREST;
  const std::uint32_t letterbox = backgroundTexture_ ? 0u : backgroundColor_;
  const std::uint32_t w = viewportWidth_, h = viewportHeight_;
  const GLuint back = target_->framebuffer();
  if (!multisampleTarget_) {
    ComposeHalves(*device_, leftEyeTarget_->framebuffer(), stereoTarget_->framebuffer(), back, w, h, layout,
                  croppedFilter, letterbox);
    return;
  }
  // GL squeezes only single-sampled pictures: each eye is resolved into the
  // left eye's target first.
  const GLuint resolved = leftEyeTarget_->framebuffer();
  ClearForHalves(*device_, back, w, h, layout, letterbox);
  CopyFramebuffer(gl, multisampleTarget_->framebuffer(), resolved, w, h);
  ComposeHalf(gl, resolved, back, w, h, layout, croppedFilter, Half::kLeft);
  CopyFramebuffer(gl, stereoTarget_->framebuffer(), resolved, w, h);
  ComposeHalf(gl, resolved, back, w, h, layout, croppedFilter, Half::kRight);
}

void RenderEngineGL::BlendMotionBlur() {
  // The previous frame laid over this one, then this one kept for the next.
  static constexpr std::uint32_t kBlurColours[] = {0, 0x77777777u, 0x99999999u, 0xBBBBBBBBu};
  target_->Bind();
  if (sprite_->Begin(0) == S_OK) {
    sprite_->Draw(blurTexture_->texture(), nullptr, nullptr, nullptr, kBlurColours[features_.motionBlur]);
    sprite_->End();
  }
  CopyFramebuffer(device_->gl(), target_->framebuffer(), blurTexture_->framebuffer(), viewportWidth_,
                  viewportHeight_);
  RenderTarget()->Bind();
}

void RenderEngineGL::DrawScene(const RenderList& list, std::uint8_t analogLevel) {
  // World-space offsets of the red and the blue picture, by level.
  static constexpr Vector3F kRedOffsets[] = {{0, 0, 0}, {-0.5f, 0.5f, 0}, {-1, 1, 0}, {-1.5f, 1.5f, 0}, {0, 0, 5}};
  static constexpr Vector3F kBlueOffsets[] = {{0, 0, 0}, {0.5f, -0.8f, 0}, {1, -1.5f, 0}, {1.5f, -2, 0}, {0, 0, -5}};
  const GlApi& gl = device_->gl();
  const GlProgram& program = device_->sceneProgram();
  gl.UseProgram(program.id);
  gl.ActiveTexture(GL_TEXTURE0);
  Matrix redView{}, blueView{};
  if (analogLevel) {
    const Vector3F red = kRedOffsets[analogLevel], blue = kBlueOffsets[analogLevel];
    redView = MatrixMultiply(MatrixTranslation(red.x, red.y, red.z), view_);
    blueView = MatrixMultiply(MatrixTranslation(blue.x, blue.y, blue.z), view_);
  }
  for (std::uint32_t i = 0; i < list.count; ++i) {
    // The picking hemisphere has no texture and is never drawn.
    RenderObjectGL* object = Drawn(list.objects[i]);
    if (!object) continue;
    device_->SetMatrix(program.world, object->world);
    device_->SetColor(program.factor, object->color);
    gl.BindTexture(GL_TEXTURE_2D, object->texture->id());
    gl.BindVertexArray(object->vertexArray);
    const auto count = static_cast<GLsizei>(object->patch.indices.size());
    if (!analogLevel) {
      gl.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
      continue;
    }
    DrawFringePasses(gl, [&](std::uint32_t channels) {
      device_->SetMatrix(program.view, channels == kWriteRed ? redView : channels == kWriteBlue ? blueView : view_);
      gl.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
    });
  }
  gl.BindVertexArray(0);
}

}  // namespace UI
}  // namespace Helvar
