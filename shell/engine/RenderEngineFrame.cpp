// The engine's frame: viewport, camera, background, features and drawing.
#include <chrono>
#include <cmath>

#include "shell/engine/EngineLog.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/math/Matrix3D.h"

namespace Helvar {
namespace UI {
namespace {

constexpr float kPi = 3.14159265358979f;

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
  // an earlier one: the test passes always, which is what equal depths meant.
  const GlApi& gl = device_->gl();
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_ALWAYS);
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

void RenderEngineGL::SetFeatures(const RenderFeatures& features) {
  EngineLog(LOG::DEBUG, L"Setting render features...");
  RenderFeatures accepted = features;
  if (features.multiSampling != features_.multiSampling)
    EngineLog(LOG::VERBOSE, L"Enabling FSAA feature(%u -> %u)", unsigned{features_.multiSampling},
              unsigned{features.multiSampling});
  if (features.textureFilter != features_.textureFilter) {
    EngineLog(LOG::VERBOSE, L"Enabling texture filtering feature(%u -> %u)", unsigned{features_.textureFilter},
              unsigned{features.textureFilter});
    if (features.textureFilter > 7) {
      EngineLog(LOG::WARNING, L"Invalid texture filtering setting.");
      EngineLog(LOG::ERROR, L"Texture filtering setting not accepted.");
      accepted.textureFilter = features_.textureFilter;
    } else if (device_ && device_->MakeCurrent()) {
      // None and point sampling take the nearest texel; the linear kinds
      // (linear, anisotropic and the cubic filters) interpolate.
      device_->SetFilter(features.textureFilter <= 1 ? GL_NEAREST : GL_LINEAR);
    }
  }
  if (features.motionBlur != features_.motionBlur) {
    EngineLog(LOG::VERBOSE, L"Enabling motion blur feature(%u -> %u)", unsigned{features_.motionBlur},
              unsigned{features.motionBlur});
    if (features.motionBlur >= 4) {
      EngineLog(LOG::WARNING, L"Invalid motion blur setting.");
      EngineLog(LOG::ERROR, L"Motion blur setting not accepted.");
      accepted.motionBlur = features_.motionBlur;
    }
  }
  if (features.analogFilter != features_.analogFilter) {
    EngineLog(LOG::VERBOSE, L"Enabling analog filter feature(%u -> %u)", unsigned{features_.analogFilter},
              unsigned{features.analogFilter});
    if (features.analogFilter > 4) {
      EngineLog(LOG::WARNING, L"Invalid analog filter setting.");
      accepted.analogFilter = features_.analogFilter;
    }
  }
  if (features.stereoMode != features_.stereoMode) {
    EngineLog(LOG::VERBOSE, L"Enabling stereo feature(%u -> %u)", features_.stereoMode, features.stereoMode);
    if (features.stereoMode > 2) {
      EngineLog(LOG::WARNING, L"Invalid stereo mode.");
      EngineLog(LOG::ERROR, L"Anaglyph stereo setting not accepted.");
      accepted.stereoMode = features_.stereoMode;
    }
  }
  features_ = accepted;
  Invalidate();
}

bool RenderEngineGL::Render(const RenderList& list, bool) {
  if (!device_ || !target_ || !target_->allocated() || !device_->MakeCurrent()) {
    EngineLog(LOG::DEBUG, L"Cannot begin scene.");
    return false;
  }
  const GlApi& gl = device_->gl();
  target_->Bind();
  gl.DepthMask(GL_TRUE);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.ClearDepth(1.0);
  device_->SetClearColour(backgroundTexture_ ? 0u : backgroundColor_);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (backgroundTexture_ && sprite_->Begin(0) == S_OK) {
    // The background colour's alpha dims the image.
    const std::uint32_t alpha = backgroundColor_ >> 24;
    sprite_->SetTransform(&backgroundMatrix_);
    sprite_->Draw(backgroundTexture_, nullptr, nullptr, nullptr, alpha * 0x01010101u);
    const Matrix identity = MatrixIdentity();
    sprite_->SetTransform(&identity);
    sprite_->End();
  }
  DrawScene(list);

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

void RenderEngineGL::DrawScene(const RenderList& list) {
  const GlApi& gl = device_->gl();
  const GlProgram& program = device_->sceneProgram();
  gl.UseProgram(program.id);
  gl.ActiveTexture(GL_TEXTURE0);
  for (std::uint32_t i = 0; i < list.count; ++i) {
    RenderObjectGL* object = RenderObjectGL::From(list.objects[i]);
    // The picking hemisphere has no texture and is never drawn.
    if (!object || !object->texture) continue;
    device_->SetMatrix(program.world, object->world);
    device_->SetColor(program.factor, object->color);
    gl.BindTexture(GL_TEXTURE_2D, object->texture->id());
    gl.BindVertexArray(object->vertexArray);
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(object->patch.indices.size()), GL_UNSIGNED_SHORT, nullptr);
  }
  gl.BindVertexArray(0);
}

}  // namespace UI
}  // namespace Helvar
