// The engine's render objects: creation, transforms, colour, visibility and
// texture updates.
#include <cstring>
#include <new>

#include "shell/engine/EngineLog.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/math/Matrix3D.h"

namespace Helvar {
namespace UI {

// Builds a patch of a sphere of radius diameter_ / 2, with a texture if asked. It logs the reason
// for a failure and returns null; the public creators add their own error line.
RenderObjectGL* RenderEngineGL::MakeObject(std::uint32_t width, std::uint32_t height, std::uint32_t columns,
                                           std::uint32_t rows, float horizontalSpan, float verticalSpan,
                                           bool textured) {
  if (!device_) return nullptr;
  bool failedIndices = false;
  RenderObjectGL* object = RenderObjectGL::Create(
      device_, width, height, BuildSpherePatch(columns, rows, horizontalSpan, verticalSpan, diameter_ / 2),
      &failedIndices);
  if (!object) {
    EngineLog(LOG::WARNING, failedIndices ? L"Cannot create index buffer." : L"Cannot create vertex buffer.");
    return nullptr;
  }
  // An object without a texture ends here, and UpdateObject will refuse it.
  if (!textured) return object;
  // Sizes past the device's limit are refused here too.
  object->texture = GlTexture::Create(device_, width, height, nullptr);
  if (object->texture) {
    try {
      // A copy of the texture's pixels in main memory, zero until the first update. Its size also
      // sets how much UpdateObject copies. The empty handler lets a failed allocation fall through
      // to the same exit as a refused texture, which deletes the object.
      object->texels.assign(std::size_t{width} * height, 0u);
      return object;
    } catch (const std::bad_alloc&) {
    }
  }
  EngineLog(LOG::WARNING, L"Cannot create texture.");
  delete object;
  return nullptr;
}

RenderObject* RenderEngineGL::CreateObject(std::uint32_t width, std::uint32_t height) {
  EngineLog(LOG::DEBUG, L"Creating Direct3D 9 render object...");
  EngineLog(LOG::VERBOSE, L"Object size = %u*%u", width, height);
  RenderObjectGL* object = nullptr;
  if (width == 0 || height == 0) {
    EngineLog(LOG::WARNING, L"Invalid object size.");
  } else {
    // The spans are angles: each pixel covers pixelAngle_, so at 0.001 an object 200 pixels wide
    // spans 0.2 radians of the sphere.
    object = MakeObject(width, height, PatchGridLines(width), PatchGridLines(height),
                        static_cast<float>(width) * pixelAngle_, static_cast<float>(height) * pixelAngle_, true);
  }
  if (!object) {
    EngineLog(LOG::ERROR, L"Failed to create Direct3D 9 engine object.");
    return nullptr;
  }
  EngineLog(LOG::DEBUG, L"Direct3D 9 render object created.");
  return object;
}

// Makes an untextured patch that spans pi both ways, half the sphere, on a fixed 10 by 10 grid.
// Its nominal size comes from the diameter: 1000 gives 2000*2000.
RenderObject* RenderEngineGL::CreateVirtualObject() {
  const auto size = static_cast<std::uint32_t>(diameter_ * 2);
  const float pi = 3.14159265358979f;
  EngineLog(LOG::DEBUG, L"Creating Direct3D 9 virtual render object...");
  EngineLog(LOG::VERBOSE, L"Object size = %u*%u", size, size);
  RenderObjectGL* object = MakeObject(size, size, 10, 10, pi, pi, false);
  if (!object) {
    EngineLog(LOG::ERROR, L"Failed to create Direct3D 9 engine virtual object.");
    return nullptr;
  }
  EngineLog(LOG::DEBUG, L"Direct3D 9 virtual render object created.");
  return object;
}

Matrix RenderEngineGL::PositionMatrix(const RenderObjectGL& object, const Vector& p) const {
  // p.x, p.y name the screen position of the object's top-left corner.
  const auto centreX = static_cast<float>(viewportX_ + static_cast<std::int64_t>(viewportWidth_ / 2));
  // The 64-bit cast keeps the sum signed for a viewport with a negative origin: -1080 with height
  // 1080 gives -540, where unsigned 32-bit arithmetic would wrap to a huge value.
  const auto centreY = static_cast<float>(viewportY_ + static_cast<std::int64_t>(viewportHeight_ / 2));
  // The distance from the viewport centre becomes an angle, and the half span moves the reference
  // from the corner to the middle. With the centre at 400, p.x = 300 and a half span worth 100
  // pixels, the yaw is 0 and the object sits in the centre.
  const float yaw = (p.x - centreX) * pixelAngle_ + object.halfSpanH;
  const float pitch = (p.y - centreY) * pixelAngle_ + object.halfSpanV;
  return MatrixMultiply(MatrixTranslation(0, 0, p.z), MatrixRotation(pitch, yaw, 0));
}

Matrix RenderEngineGL::AboutPatchCentre(const Matrix& m) const {
  const float radius = diameter_ / 2;
  // The patch lies a radius away from the origin, so a bare rotation or scaling would also swing
  // or shift it. With a diameter of 1000 it is moved by -500, transformed at the origin and moved
  // back by 500.
  return MatrixMultiply(MatrixMultiply(MatrixTranslation(0, 0, -radius), m), MatrixTranslation(0, 0, radius));
}

namespace {

// Must run after a change to any of the three matrices, or world keeps the old placement. Scale
// and rotation act about the patch's own centre, so they come before the position swings the patch
// to its place.
void ComposeWorld(RenderObjectGL* object) {
  object->world = MatrixMultiply(MatrixMultiply(object->scale, object->rotation), object->position);
}

}  // namespace

bool RenderEngineGL::SetObjectPosition(RenderObject* target, const Vector& position) {
  RenderObjectGL* object = RenderObjectGL::From(target);
  if (!object) return false;
  object->position = PositionMatrix(*object, position);
  ComposeWorld(object);
  Invalidate();
  return true;
}

bool RenderEngineGL::SetObjectRotation(RenderObject* target, const Vector& angles) {
  RenderObjectGL* object = RenderObjectGL::From(target);
  if (!object) return false;
  object->rotation = AboutPatchCentre(MatrixRotation(angles.x, angles.y, angles.z));
  ComposeWorld(object);
  Invalidate();
  return true;
}

bool RenderEngineGL::SetObjectScale(RenderObject* target, const Vector& scale) {
  RenderObjectGL* object = RenderObjectGL::From(target);
  if (!object) return false;
  object->scale = AboutPatchCentre(MatrixScaling(scale.x, scale.y, scale.z));
  ComposeWorld(object);
  Invalidate();
  return true;
}

// Sets all five properties with one compose and one repaint request, where the separate setters
// could ask for up to five.
bool RenderEngineGL::SetObjectTransform(RenderObject* target, bool visible, std::uint32_t color,
                                        const Vector& position, const Vector& angles, const Vector& scale) {
  RenderObjectGL* object = RenderObjectGL::From(target);
  if (!object) return false;
  object->position = PositionMatrix(*object, position);
  object->rotation = AboutPatchCentre(MatrixRotation(angles.x, angles.y, angles.z));
  object->scale = AboutPatchCentre(MatrixScaling(scale.x, scale.y, scale.z));
  object->visible = visible;
  object->color = color;
  ComposeWorld(object);
  Invalidate();
  return true;
}

bool RenderEngineGL::ShowObject(RenderObject* target, bool visible) {
  RenderObjectGL* object = RenderObjectGL::From(target);
  if (!object) return false;
  // An unchanged value still counts as success but asks for no repaint; SetObjectColor does the
  // same.
  if (object->visible != visible) {
    object->visible = visible;
    Invalidate();
  }
  return true;
}

bool RenderEngineGL::SetObjectColor(RenderObject* target, std::uint32_t color) {
  RenderObjectGL* object = RenderObjectGL::From(target);
  if (!object) return false;
  if (object->color != color) {
    object->color = color;
    Invalidate();
  }
  return true;
}

bool RenderEngineGL::UpdateObject(RenderObject* target, const std::uint32_t* pixels, std::uint32_t width,
                                  std::uint32_t height, bool invalidate) {
  RenderObjectGL* object = RenderObjectGL::From(target);
  // The size must match exactly, as the copy below reads as many pixels as the object was created
  // with: 200*100 means 80000 bytes.
  if (!object || !pixels || width != object->width || height != object->height || !object->texture) return false;
  // The first row becomes texture row 0 (v = 0, the patch's bottom edge):
  // the toolkit's bottom-up rows land the right way up.
  if (!object->texture->Update(pixels)) return false;
  // Copied only after the texture took the pixels, so a failed update leaves the previous copy in
  // place.
  std::memcpy(object->texels.data(), pixels, object->texels.size() * sizeof(std::uint32_t));
  // A caller that updates several objects can pass false and ask for a single repaint with the
  // last one.
  if (invalidate) Invalidate();
  return true;
}

}  // namespace UI
}  // namespace Helvar
