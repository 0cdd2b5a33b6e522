// The patch geometry: grid sizes, the vertices on the sphere, the box
// against the vertices themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "shell/engine/math/Matrix3D.h"
#include "shell/engine/math/SpherePatch.h"

namespace Helvar {
namespace UI {
namespace {

constexpr float kRadius = 1728.0f;
constexpr float kPixelAngle = 2.0f / 3456.0f;

TEST(SpherePatch, GridLinesEveryTenPixelsBetweenTwoAndAHundred) {
  const struct {
    std::uint32_t pixels, lines;
  } cases[] = {{1, 2}, {9, 2}, {15, 2}, {29, 2}, {30, 3}, {50, 5}, {999, 99}, {1000, 100}, {2000, 100}, {0xFFFFFFFFu, 100}};
  for (const auto& c : cases) EXPECT_EQ(PatchGridLines(c.pixels), c.lines) << c.pixels << " pixels";
}

TEST(SpherePatch, VerticesLieOnTheSphereWithTheirTextureCoordinates) {
  const SpherePatch patch = BuildSpherePatch(PatchGridLines(2000), PatchGridLines(50), 2000 * kPixelAngle,
                                             50 * kPixelAngle, kRadius);
  ASSERT_EQ(patch.columns, 100u);
  ASSERT_EQ(patch.rows, 5u);
  ASSERT_EQ(patch.vertices.size(), 500u);
  ASSERT_EQ(patch.indices.size(), 99u * 4 * 6);
  for (const PatchVertex& v : patch.vertices)
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), kRadius, 1e-2);
  // Top-left corner: u 0, v 1, left (x < 0) and up (y > 0); bottom-right
  // the other way round.
  const PatchVertex& topLeft = patch.vertices.front();
  const PatchVertex& bottomRight = patch.vertices.back();
  EXPECT_LT(topLeft.x, 0);
  EXPECT_GT(topLeft.y, 0);
  EXPECT_FLOAT_EQ(topLeft.u, 0);
  EXPECT_FLOAT_EQ(topLeft.v, 1);
  EXPECT_GT(bottomRight.x, 0);
  EXPECT_LT(bottomRight.y, 0);
  EXPECT_FLOAT_EQ(bottomRight.u, 1);
  EXPECT_FLOAT_EQ(bottomRight.v, 0);
  // The first cell's triangles.
  const std::uint16_t first[] = {0, 1, 100, 1, 101, 100};
  EXPECT_TRUE(std::equal(first, first + 6, patch.indices.begin()));
  // An arc of one pixel is one world unit along the equator row.
  const PatchVertex& a = patch.vertices[2 * 100];
  const PatchVertex& b = patch.vertices[2 * 100 + 1];
  EXPECT_NEAR(std::hypot(a.x - b.x, a.z - b.z), 2000.0f / 99, 1e-2);
}

TEST(SpherePatch, BoxHoldsEveryVertexAndMeetsTheExtremes) {
  const struct {
    std::uint32_t columns, rows;
    float horizontal, vertical;
  } cases[] = {{2, 2, 15 * kPixelAngle, 9 * kPixelAngle},
               {100, 5, 2000 * kPixelAngle, 50 * kPixelAngle},
               {11, 7, 640 * kPixelAngle, 480 * kPixelAngle},
               {10, 10, 3.14159265f, 3.14159265f}};
  for (const auto& c : cases) {
    const SpherePatch patch = BuildSpherePatch(c.columns, c.rows, c.horizontal, c.vertical, kRadius);
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (const PatchVertex& v : patch.vertices) {
      const float p[3] = {v.x, v.y, v.z};
      for (int k = 0; k < 3; ++k) low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
    }
    const float centre[3] = {patch.box.centre.x, patch.box.centre.y, patch.box.centre.z};
    const float size[3] = {patch.box.size.x, patch.box.size.y, patch.box.size.z};
    const float tolerance = 1e-2f;
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(centre[k] - size[k] / 2, low[k] + tolerance) << c.columns << "x" << c.rows << " axis " << k;
      EXPECT_GE(centre[k] + size[k] / 2, high[k] - tolerance) << c.columns << "x" << c.rows << " axis " << k;
    }
    // Tight where vertices reach: x at the ends of the equator row (when
    // the grid has one), y along the top and bottom rows, the near side of
    // z at the corners; the far side is the sphere itself.
    if (c.rows % 2 == 1) {
      EXPECT_NEAR(centre[0] - size[0] / 2, low[0], tolerance);
      EXPECT_NEAR(centre[0] + size[0] / 2, high[0], tolerance);
    }
    EXPECT_NEAR(centre[1] - size[1] / 2, low[1], tolerance);
    EXPECT_NEAR(centre[1] + size[1] / 2, high[1], tolerance);
    EXPECT_NEAR(centre[2] - size[2] / 2, low[2], tolerance);
    EXPECT_NEAR(centre[2] + size[2] / 2, kRadius, tolerance);
  }
}

// Every triangle in index order, as a ray cast without the band boxes.
bool EveryTriangle(const SpherePatch& patch, const Vector3F& origin, const Vector3F& farPoint, float* u, float* v) {
  Vector3F direction = Subtract(farPoint, origin);
  if (Dot(direction, direction) != 0.0f) direction = Normalize(direction);
  if (!LineCrossesBox(origin, direction, patch.box)) return false;
  for (std::size_t i = 0; i + 2 < patch.indices.size(); i += 3) {
    const PatchVertex& a = patch.vertices[patch.indices[i]];
    const PatchVertex& b = patch.vertices[patch.indices[i + 1]];
    const PatchVertex& c = patch.vertices[patch.indices[i + 2]];
    float s, r;
    if (!LineHitsTriangle(origin, direction, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}, &s, &r)) continue;
    *u = a.u + s * (b.u - a.u) + r * (c.u - a.u);
    *v = a.v + s * (b.v - a.v) + r * (c.v - a.v);
    return true;
  }
  return false;
}

TEST(SpherePatch, BandBoxesChangeNoRayCast) {
  const SpherePatch patches[] = {BuildSpherePatch(100, 100, 1000 * kPixelAngle, 1000 * kPixelAngle, kRadius),
                                 BuildSpherePatch(30, 20, 300 * kPixelAngle, 200 * kPixelAngle, kRadius),
                                 BuildSpherePatch(10, 10, 3.14159265f, 3.14159265f, kRadius)};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-1, 1);
  int hits = 0;
  for (const SpherePatch& patch : patches) {
    for (int ray = 0; ray < 400; ++ray) {
      // From around the camera towards the patch, some rays past its edges.
      const Vector3F origin{spread(random) * 200, spread(random) * 200, spread(random) * 900};
      const Vector3F target{patch.box.size.x * 0.6f * spread(random), patch.box.size.y * 0.6f * spread(random),
                            patch.box.centre.z};
      float u = -1, v = -1, bu = -1, bv = -1;
      const bool banded = RayHitPatch(patch, origin, target, &u, &v);
      ASSERT_EQ(banded, EveryTriangle(patch, origin, target, &bu, &bv)) << "ray " << ray;
      if (!banded) continue;
      ++hits;
      EXPECT_EQ(u, bu) << "ray " << ray;
      EXPECT_EQ(v, bv) << "ray " << ray;
    }
  }
  EXPECT_GT(hits, 600);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
