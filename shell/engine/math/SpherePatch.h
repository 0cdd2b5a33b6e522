#pragma once
// The geometry of a render object: a grid of vertices on the inside of the
// scene's sphere, centred on the positive z axis and facing the origin.
#include <cstdint>
#include <vector>

#include "shell/engine/math/RayCast.h"

namespace Helvar {
namespace UI {

struct SpherePatch {
  std::uint32_t columns = 0;
  std::uint32_t rows = 0;
  float horizontalSpan = 0;  // radians
  float verticalSpan = 0;
  std::vector<PatchVertex> vertices;  // row by row, top row first
  std::vector<std::uint16_t> indices;  // two triangles per cell
  Box box;
  // One box per band of cells between two vertex rows, holding the band's
  // triangles with a margin for rounding: a ray that misses a band's box
  // cannot hit any of its triangles.
  std::vector<Box> bands;
};

// Grid columns and rows for a pixel size: one line every 10 pixels, between
// 2 and 100 on each axis.
std::uint32_t PatchGridLines(std::uint32_t pixels);

// A patch of `columns` x `rows` vertices spanning the given angles on the
// sphere of `radius`.
SpherePatch BuildSpherePatch(std::uint32_t columns, std::uint32_t rows, float horizontalSpan, float verticalSpan,
                             float radius);

// The texture coordinate where the ray from `origin` towards `farPoint`
// first meets one of the patch's triangles, in index order.
bool RayHitPatch(const SpherePatch& patch, const Vector3F& origin, const Vector3F& farPoint, float* u, float* v);

}  // namespace UI
}  // namespace Helvar
