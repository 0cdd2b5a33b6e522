#pragma once
// The three-dimensional renderer behind the launcher's 3D modes. One engine
// exists per process (GetInstance); every framework window switched into
// render mode becomes one of its render objects. The engine places its
// objects on the inside of a sphere round the origin so that one screen
// pixel covers one world unit on the sphere. UI thread only.
#include <wx/arrstr.h>

#include <cstdint>

#include "helvar/Result.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Geometry.h"

class wxWindow;

namespace Helvar {
namespace UI {

// Three floats: positions in viewport pixels (z along the view axis),
// angles in radians, scale factors.
using Vector = Vector3F;

// What an engine draws with. Copied by value; the launcher fills it from
// its settings.
struct RenderFeatures {
  std::uint8_t reserved1 = 0;      // 1 after initialisation; not read
  std::uint8_t motionBlur = 0;     // 0 off, 1 to 3 levels
  std::uint8_t reserved2 = 0;      // not read
  std::uint8_t analogFilter = 0;   // 0 off, 1 to 4 levels
  std::uint8_t multiSampling = 0;  // 0 off; 1-16 sample count; above 16: the maskable kind, quality value - 16
  std::uint8_t textureFilter = 1;  // texture filter type, 0 to 7
  std::uint32_t stereoMode = 0;    // 0 off, 1 side by side, 2 anaglyph
  std::uint32_t stereoSideMode = 0;  // 0 cropped, 1 squeezed, 2 letterboxed halves
  std::uint8_t zeroParallax = 128;
  std::uint8_t eyeSeparation = 128;
};

// The base of every object an engine makes. Its owner frees it by deleting
// it. `type` tells which engine made it; an engine refuses objects of
// another type.
class HELVAR_EXPORT RenderObject {
 public:
  explicit RenderObject(std::uint32_t objectType) : type(objectType) {}
  virtual ~RenderObject() = default;
  RenderObject(const RenderObject&) = delete;
  RenderObject& operator=(const RenderObject&) = delete;

  const std::uint32_t type;
};

// The objects of one frame in drawing order; borrowed for the call.
struct RenderList {
  std::uint32_t count = 0;
  RenderObject* const* objects = nullptr;
};

// A frame read back from the engine: premultiplied BGRA rows, `pixels` the
// top row, `stride` bytes from a row to the one below it (negative: the rows
// are stored bottom-up). A stride of 0 makes every row the one stored row: a
// frame of one colour. Valid until ReleaseDC.
struct RenderFrame {
  const std::uint32_t* pixels = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t stride = 0;
};

class HELVAR_EXPORT RenderEngine {
 public:
  // Engine types.
  enum TYPE : std::uint32_t { OPENGL = 1 };

  // Objects are created hidden. Null when the size is 0 or the engine
  // cannot make one.
  virtual RenderObject* CreateObject(std::uint32_t width, std::uint32_t height) = 0;
  // The untextured hemisphere that picking casts rays on.
  virtual RenderObject* CreateVirtualObject() = 0;
  // Every operation on an object refuses (false) a null object and one of
  // another engine.
  virtual bool SetObjectPosition(RenderObject* object, const Vector& position) = 0;
  virtual bool SetObjectRotation(RenderObject* object, const Vector& angles) = 0;
  virtual bool SetObjectScale(RenderObject* object, const Vector& scale) = 0;
  virtual bool ShowObject(RenderObject* object, bool visible) = 0;
  // ARGB; modulates the object's texture.
  virtual bool SetObjectColor(RenderObject* object, std::uint32_t color) = 0;
  // Bottom-up premultiplied BGRA rows of the object's own size.
  virtual bool UpdateObject(RenderObject* object, const std::uint32_t* pixels, std::uint32_t width,
                            std::uint32_t height, bool invalidate) = 0;
  virtual bool SetObjectTransform(RenderObject* object, bool visible, std::uint32_t color, const Vector& position,
                                  const Vector& angles, const Vector& scale) = 0;
  // S_OK while the device works; a failure asks the owner to make a new
  // engine.
  virtual HLVRESULT TestDevice() = 0;
  virtual bool Render(const RenderList& list, bool present) = 0;
  // The last frame; with `readBack` read from the device first. Null when
  // it cannot be had. The engine owns the frame.
  virtual const RenderFrame* GetDC(bool readBack) = 0;
  virtual bool ReleaseDC(const RenderFrame* frame) = 0;
  virtual void SetFeatures(const RenderFeatures& features) = 0;
  virtual bool Resize(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height) = 0;
  virtual void SetCamera(const Vector& position, const Vector& angles) = 0;
  // Stores the clear colour and asks the engine's window to paint again.
  virtual void SetBackgroundColor(std::uint32_t color);
  // Bottom-up premultiplied rows, or null for none.
  virtual bool SetBackground(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height) = 0;
  virtual bool SetCursor(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height) = 0;
  // The ray through viewport pixel (x, y) from the camera towards the far
  // distance. False for a null object and for points outside the viewport.
  virtual bool GetPickRay(RenderObject* object, std::int32_t x, std::int32_t y, Vector& origin, Vector& far);
  // Whether the object's texel (x, y) is opaque enough to take the mouse.
  virtual bool HitTest(RenderObject* object, std::int32_t x, std::int32_t y) = 0;
  // Deletes the picking sphere.
  virtual ~RenderEngine();

  RenderEngine(const RenderEngine&) = delete;
  RenderEngine& operator=(const RenderEngine&) = delete;

  // Makes the process's engine of `type` on display adapter `adapter`
  // rendering for `window`; an engine of the same type and adapter is
  // kept (resize it with Resize), another is replaced.
  static bool Create(wxWindow* window, std::uint32_t width, std::uint32_t height, std::uint32_t type,
                     std::uint32_t adapter);
  // Deletes the process's engine; always true.
  static bool Cleanup();
  // The process's engine, or null. Borrowed.
  static RenderEngine* GetInstance() { return instance_; }
  // Appends the adapter names of engine `type`; the array's new count, or
  // 0 (array untouched) for an unknown type.
  static std::uint32_t EnumAdapters(std::uint32_t type, wxArrayString& names);

  // Borrowed; the window the engine renders for.
  wxWindow* GetWindow() const { return window_; }
  std::uint32_t GetType() const { return type_; }
  std::uint32_t GetAdapter() const { return adapter_; }
  std::uint32_t GetBackgroundColor() const { return backgroundColor_; }
  const RenderFeatures& GetFeatures() const { return features_; }
  // Borrowed; owned by the engine.
  RenderObject* GetPickingSphere() const { return pickingSphere_; }
  // The camera's base position on the z axis: (height / 2500 - 0.55) x the
  // scene's diameter; negative below 1375 pixels of height.
  float GetCameraDistance() const { return cameraDistance_; }
  // The angle one pixel spans on the scene's sphere (radians).
  float GetPixelAngle() const { return pixelAngle_; }
  std::uint32_t GetViewportWidth() const { return viewportWidth_; }
  std::uint32_t GetViewportHeight() const { return viewportHeight_; }
  // Frames rendered in the last measured second.
  std::uint32_t GetFramesPerSecond() const { return framesPerSecond_; }

  // The pointer position in viewport pixels, written by the launcher
  // before each frame.
  float cursorX = 0.0f;
  float cursorY = 0.0f;

 protected:
  RenderEngine(wxWindow* window, std::uint32_t type, std::uint32_t adapter);

  // Asks the engine's window to paint again (no erase).
  void InvalidateWindow();

  static RenderEngine* instance_;

  std::uint32_t adapter_;
  std::int32_t viewportX_ = 0;
  std::int32_t viewportY_ = 0;
  std::uint32_t viewportWidth_ = 0;
  std::uint32_t viewportHeight_ = 0;
  float aspect_ = 1.0f;
  float diameter_;
  float pixelAngle_;
  float scale_ = 1.0f;
  // World units per pixel at the far distance.
  float pickStep_ = 1.0f;
  float cameraDistance_ = 0.0f;
  RenderFeatures features_;
  std::uint32_t backgroundColor_ = 0;
  std::uint32_t frames_ = 0;
  std::uint32_t framesTick_ = 0;
  std::uint32_t framesPerSecond_ = 0;
  wxWindow* window_;
  std::uint32_t type_;
  RenderObject* pickingSphere_ = nullptr;

  static constexpr float kBaseDiameter = 3456.0f;
  static constexpr float kFarDistance = 10000.0f;
};

}  // namespace UI
}  // namespace Helvar
