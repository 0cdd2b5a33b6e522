// Picking: the ray through a viewport pixel in an object's own space, and
// whether the texel there is opaque enough to take the mouse.
#include "shell/engine/RayHitObject.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/math/Matrix3D.h"

namespace Helvar {
namespace UI {

bool RenderEngineGL::GetPickRay(RenderObject* target, std::int32_t x, std::int32_t y, Vector& origin, Vector& far) {
  if (!RenderEngine::GetPickRay(target, x, y, origin, far)) return false;
  RenderObjectGL* object = RenderObjectGL::From(target);
  if (!object) return false;
  Matrix inverse;
  if (!MatrixInverse(MatrixMultiply(object->world, view_), &inverse)) return false;
  origin = TransformPoint(origin, inverse);
  far = TransformPoint(far, inverse);
  return true;
}

bool RenderEngineGL::HitTest(RenderObject* target, std::int32_t x, std::int32_t y) {
  RenderObjectGL* object = RenderObjectGL::From(target);
  if (!object || !object->texture || x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= object->width ||
      static_cast<std::uint32_t>(y) >= object->height)
    return false;
  const std::uint32_t texel = object->texels[static_cast<std::size_t>(y) * object->width + static_cast<std::uint32_t>(x)];
  return (object->color >> 24) * (texel >> 24) >= 256;
}

bool RayHitObject(RenderEngine*, RenderObject* target, const Vector& origin, const Vector& far, float* u, float* v) {
  RenderObjectGL* object = RenderObjectGL::From(target);
  return object && u && v && RayHitPatch(object->patch, origin, far, u, v);
}

}  // namespace UI
}  // namespace Helvar
