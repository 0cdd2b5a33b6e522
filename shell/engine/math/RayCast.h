#pragma once
// Rays against a sphere patch's triangles, in the patch's own space.
#include <cstdint>

#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

// One vertex as the GPU reads it: position, then texture coordinates.
struct PatchVertex {
  float x, y, z;
  float u, v;
};
static_assert(sizeof(PatchVertex) == 20, "stride 20");

struct Box {
  Vector3F centre;
  Vector3F size;  // full extent on each axis
};

// Whether the line through `origin` along `direction` passes the box
// (separating axes: the three cross products of the direction with the
// box's axes).
bool LineCrossesBox(const Vector3F& origin, const Vector3F& direction, const Box& box);

// Where the line meets the triangle: (s, r) weigh p1 - p0 and p2 - p0. A
// degenerate triangle or a direction in the triangle's plane misses; a
// triangle behind the origin is hit too.
bool LineHitsTriangle(const Vector3F& origin, const Vector3F& direction, const Vector3F& p0, const Vector3F& p1,
                      const Vector3F& p2, float* s, float* r);

}  // namespace UI
}  // namespace Helvar
