/*
 * Builds a curved grid of textured triangles and finds the texture coordinate a ray hits on it.
 * The builder also stores one box round the whole patch and one round each band of cells. The ray
 * test goes from the whole box to the band boxes to single triangles, and relies on the builder's
 * index order to find a band's triangles.
 */
#include "shell/engine/math/SpherePatch.h"

#include <algorithm>
#include <cmath>

#include "shell/engine/math/Matrix3D.h"

namespace Helvar {
namespace UI {

// 320 pixels give 32 lines, 15 give 2 and 5000 give 100. The lower limit keeps the divisions by
// lines - 1 valid, and the upper one keeps 100 x 100 vertices within 16-bit indices.
std::uint32_t PatchGridLines(std::uint32_t pixels) { return std::clamp<std::uint32_t>(pixels / 10, 2, 100); }

// Needs at least 2 columns and 2 rows, and no more than 65536 vertices in all.
SpherePatch BuildSpherePatch(std::uint32_t columns, std::uint32_t rows, float horizontalSpan, float verticalSpan,
                             float radius) {
  const float pi = 3.14159265358979f;
  SpherePatch patch;
  patch.columns = columns;
  patch.rows = rows;
  patch.horizontalSpan = horizontalSpan;
  patch.verticalSpan = verticalSpan;
  patch.vertices.reserve(std::size_t{columns} * rows);
  for (std::uint32_t i = 0; i < rows; ++i) {
    // Measured from the positive y axis, so the first row lies half the vertical span above the
    // horizon.
    const float phi = pi / 2 - verticalSpan / 2 + static_cast<float>(i) * verticalSpan / static_cast<float>(rows - 1);
    for (std::uint32_t j = 0; j < columns; ++j) {
      const float theta =
          -horizontalSpan / 2 + static_cast<float>(j) * horizontalSpan / static_cast<float>(columns - 1);
      // u runs from 0 at negative x to 1, and v from 1 on the top row to 0 on the bottom one.
      patch.vertices.push_back({radius * std::sin(phi) * std::sin(theta), radius * std::cos(phi),
                                radius * std::sin(phi) * std::cos(theta),
                                static_cast<float>(j) / static_cast<float>(columns - 1),
                                1.0f - static_cast<float>(i) / static_cast<float>(rows - 1)});
    }
  }
  patch.indices.reserve(std::size_t{columns - 1} * (rows - 1) * 6);
  for (std::uint32_t i = 0; i + 1 < rows; ++i) {
    for (std::uint32_t j = 0; j + 1 < columns; ++j) {
      // With 4 columns, the cell at row 1, column 2 has b = 6 and gives the triangles 6, 7, 10 and
      // 7, 11, 10.
      const auto b = static_cast<std::uint16_t>(i * columns + j);
      const auto c = static_cast<std::uint16_t>(columns);
      patch.indices.insert(patch.indices.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + c),
                                                 static_cast<std::uint16_t>(b + 1),
                                                 static_cast<std::uint16_t>(b + c + 1),
                                                 static_cast<std::uint16_t>(b + c)});
    }
  }
  // The corners are the patch's nearest points in z and its centre, at z = radius, the farthest.
  // These extents hold for spans up to half a turn.
  const float depth = radius - radius * std::cos(horizontalSpan / 2) * std::cos(verticalSpan / 2);
  patch.box.centre = {0.0f, 0.0f, radius - depth / 2};
  patch.box.size = {2 * radius * std::sin(horizontalSpan / 2), 2 * radius * std::sin(verticalSpan / 2), depth};

  // The margin covers the inside test's tolerance and the rounding of a
  // hit point thousands of units from the camera.
  const float margin = 0.05f + radius * 1e-5f;
  for (std::uint32_t i = 0; i + 1 < rows; ++i) {
    Vector3F low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    // Covers vertex rows i and i + 1, the two that bound band i.
    for (std::uint32_t k = i * columns; k < (i + 2) * columns; ++k) {
      const PatchVertex& p = patch.vertices[k];
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    patch.bands.push_back({{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2},
                           {high.x - low.x + 2 * margin, high.y - low.y + 2 * margin, high.z - low.z + 2 * margin}});
  }
  return patch;
}

bool RayHitPatch(const SpherePatch& patch, const Vector3F& origin, const Vector3F& farPoint, float* u, float* v) {
  if (patch.vertices.empty() || patch.indices.empty()) return false;
  Vector3F direction = Subtract(farPoint, origin);
  // When both points coincide the direction stays zero; the boxes let it through, but each
  // triangle rejects it, so the result is a miss.
  if (Dot(direction, direction) != 0.0f) direction = Normalize(direction);
  if (!LineCrossesBox(origin, direction, patch.box)) return false;
  const std::size_t perBand = std::size_t{patch.columns - 1} * 6;
  for (std::size_t band = 0; band < patch.bands.size(); ++band) {
    if (!LineCrossesBox(origin, direction, patch.bands[band])) continue;
    // Indices were appended band by band, so a band's triangles start at band x perBand. `u` and
    // `v` are written only on a hit.
    const std::uint16_t* index = patch.indices.data() + band * perBand;
    for (std::size_t i = 0; i < perBand; i += 3) {
      const PatchVertex& a = patch.vertices[index[i]];
      const PatchVertex& b = patch.vertices[index[i + 1]];
      const PatchVertex& c = patch.vertices[index[i + 2]];
      float s = 0, r = 0;
      if (!LineHitsTriangle(origin, direction, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}, &s, &r)) continue;
      *u = a.u + s * (b.u - a.u) + r * (c.u - a.u);
      *v = a.v + s * (b.v - a.v) + r * (c.v - a.v);
      return true;
    }
  }
  return false;
}

}  // namespace UI
}  // namespace Helvar
