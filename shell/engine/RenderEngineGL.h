#pragma once
// The OpenGL engine (type 1): an offscreen 3.3 core context through EGL, a
// framebuffer object as the back buffer, read back for the layered window.
// UI thread only.
#include <cstdint>
#include <vector>

#include "helvar/ui/RenderEngine.h"
#include "platform/egl/EglContext.h"
#include "shell/engine/RenderObjectGL.h"
#include "shell/engine/Sprite.h"
#include "shell/engine/gl/GlDevice.h"
#include "shell/engine/gl/GlRenderTexture.h"
#include "shell/engine/gl/GlTarget.h"
#include "shell/engine/gl/GlTexture.h"

class wxArrayString;

namespace Helvar {
namespace UI {

class RenderEngineGL final : public RenderEngine {
 public:
  // Where every EGL and GL entry point comes from: the core's binding of
  // libEGL unless a test puts a stand-in in its place (null restores it).
  static void SetProcLoader(hlv::platform::GlProcLoader load);
  static hlv::platform::GlProcLoader ProcLoader();
  // The adapters' names: each device's GL renderer followed by its DRM
  // device name. Replaces the array's contents; returns its count.
  static std::uint32_t EnumAdapters(wxArrayString& names);

  explicit RenderEngineGL(wxWindow* window);
  ~RenderEngineGL() override;

  bool Init(std::uint32_t width, std::uint32_t height, std::uint32_t adapter);

  RenderObject* CreateObject(std::uint32_t width, std::uint32_t height) override;
  RenderObject* CreateVirtualObject() override;
  bool SetObjectPosition(RenderObject* object, const Vector& position) override;
  bool SetObjectRotation(RenderObject* object, const Vector& angles) override;
  bool SetObjectScale(RenderObject* object, const Vector& scale) override;
  bool ShowObject(RenderObject* object, bool visible) override;
  bool SetObjectColor(RenderObject* object, std::uint32_t color) override;
  bool UpdateObject(RenderObject* object, const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height,
                    bool invalidate) override;
  bool SetObjectTransform(RenderObject* object, bool visible, std::uint32_t color, const Vector& position,
                          const Vector& angles, const Vector& scale) override;
  HLVRESULT TestDevice() override;
  bool Render(const RenderList& list, bool present) override;
  const RenderFrame* GetDC(bool readBack) override;
  bool ReleaseDC(const RenderFrame* frame) override;
  void SetFeatures(const RenderFeatures& features) override;
  bool Resize(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height) override;
  void SetCamera(const Vector& position, const Vector& angles) override;
  bool SetBackground(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height) override;
  bool SetCursor(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height) override;
  bool GetPickRay(RenderObject* object, std::int32_t x, std::int32_t y, Vector& origin, Vector& far) override;
  bool HitTest(RenderObject* object, std::int32_t x, std::int32_t y) override;

  // How often the engine asked its window to paint again; tests read it
  // where no window exists.
  std::uint32_t invalidations() const { return invalidations_; }
  // Borrowed; the engine's device (tests draw on it with a sprite of their own).
  GlDevice* device() const { return device_; }
  // Samples a pixel of the frame drawn (0: multi-sampling off).
  std::uint32_t samples() const { return multisampleTarget_ ? multisampleTarget_->samples() : 0; }

 private:
  bool Reset(std::uint32_t width, std::uint32_t height);
  bool MakeFrame(std::uint32_t width, std::uint32_t height);
  bool MakeTarget(std::uint32_t width, std::uint32_t height);
  void ReleaseSurfaces();
  void ReleaseFeatureTargets();
  // The SetFeatures steps that make targets; false when refused (logged).
  bool ApplyMultiSampling(std::uint8_t value);
  void ApplyTextureFilter(std::uint8_t value);
  bool ApplyMotionBlur(std::uint8_t level);
  bool ApplyStereo(std::uint32_t mode);
  // Where the scene is drawn: the multisampled target, the left eye's in
  // side-by-side stereo, else the back buffer.
  GlTarget* RenderTarget() const;
  void UseProjection(const Matrix& projection);
  // The frame's passes into the render target.
  void DrawFrame(const RenderList& list);
  void DrawEyes(const RenderList& list);
  void DrawCursor(float eyeOffset);
  void ComposeEyes();
  void BlendMotionBlur();
  // Whether motion blur lays the last frame over this one.
  bool BlursOver(const RenderList& list) const;
  // Whether the frame of `list` is its clear colour alone.
  bool ShowsOnlyClearColour(const RenderList& list) const;
  void ApplyViewport(std::uint32_t width, std::uint32_t height);
  // Tz(p.z) x Rot(pitch, yaw, 0) placing the object's corner at screen (p.x, p.y).
  Matrix PositionMatrix(const RenderObjectGL& object, const Vector& p) const;
  // Tz(-R) x m x Tz(R): m about the patch's own centre.
  Matrix AboutPatchCentre(const Matrix& m) const;
  void Invalidate();
  void FitBackground();
  // The list with the analog filter's level (0: none).
  void DrawScene(const RenderList& list, std::uint8_t analogLevel);
  RenderObjectGL* MakeObject(std::uint32_t width, std::uint32_t height, std::uint32_t columns, std::uint32_t rows,
                             float horizontalSpan, float verticalSpan, bool textured);

  GlDevice* device_ = nullptr;
  // The back buffer: what the frame is resolved and composed into, and read back.
  GlTarget* target_ = nullptr;
  // With multi-sampling on; the scene is drawn here and resolved.
  GlTarget* multisampleTarget_ = nullptr;
  // Side-by-side stereo: the right eye's target (multisampled like the
  // scene), and a single-sampled one for the left eye, which with
  // multi-sampling holds each eye resolved before it is squeezed.
  GlTarget* stereoTarget_ = nullptr;
  GlTarget* leftEyeTarget_ = nullptr;
  // The previous frame, laid over the next one by motion blur.
  GlRenderTexture* blurTexture_ = nullptr;
  // The read-back frame ("system surface"): top-down rows of the viewport.
  std::vector<std::uint32_t> frameRows_;
  // A frame of the clear colour alone is not rasterised: its read-back is
  // one row of that colour.
  bool clearFrame_ = false;
  std::uint32_t clearColour_ = 0;
  std::vector<std::uint32_t> clearRow_;
  RenderFrame frame_;
  ISprite* sprite_ = nullptr;
  GlTexture* cursorTexture_ = nullptr;
  GlTexture* backgroundTexture_ = nullptr;
  float cursorCentreX_ = 0;
  float cursorCentreY_ = 0;
  Matrix view_;
  Matrix backgroundMatrix_;
  Matrix monoProjection_;
  Matrix leftProjection_;
  Matrix rightProjection_;
  std::uint32_t invalidations_ = 0;
};

}  // namespace UI
}  // namespace Helvar
