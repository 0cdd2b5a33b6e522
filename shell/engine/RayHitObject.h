#pragma once
// Where a pick ray (from GetPickRay, in the object's own space) meets a
// render object: its texture coordinate (u, v) at the first triangle hit.
// False for a null object, one of another engine, or a miss.
#include "helvar/ui/RenderEngine.h"

namespace Helvar {
namespace UI {

bool RayHitObject(RenderEngine* engine, RenderObject* object, const Vector& origin, const Vector& far, float* u,
                  float* v);

}  // namespace UI
}  // namespace Helvar
