// The matrix builders, the inverse and the ray tests against GLM (in double
// precision), with the degenerate cases GLM does not define.
#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/intersect.hpp>

#include <cmath>
#include <random>

#include "shell/engine/math/EyeProjections.h"
#include "shell/engine/math/Matrix3D.h"
#include "shell/engine/math/RayCast.h"

namespace Helvar {
namespace UI {
namespace {

// A row-vector matrix m equals GLM's column-vector G transposed, and GLM
// indexes G[column][row], so m[r][c] and G[r][c] name the same number. The
// bound is relative to the row's largest entry: a translation near zero is
// the difference of terms as large as the others in its row.
void ExpectNear(const Matrix& ours, const glm::dmat4& reference, const char* what, int trial) {
  for (int r = 0; r < 4; ++r) {
    double scale = 1.0;
    for (int c = 0; c < 4; ++c) scale = std::max(scale, std::fabs(reference[r][c]));
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(ours.m[r][c], reference[r][c], 1e-5 * scale)
          << what << " trial " << trial << " m[" << r << "][" << c << "]";
  }
}

glm::dmat4 ToGlm(const Matrix& m) {
  glm::dmat4 g;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) g[r][c] = m.m[r][c];
  return g;
}

glm::dvec3 ToGlm(const Vector3F& v) { return {v.x, v.y, v.z}; }

class MathTest : public ::testing::Test {
 protected:
  float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
  Vector3F RandomVector(float extent) { return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)}; }
  // What the engine builds: scale, rotation and translation, as world x view.
  Matrix RandomTransform() {
    return MatrixMultiply(
        MatrixMultiply(MatrixScaling(Uniform(0.5f, 2), Uniform(0.5f, 2), Uniform(0.5f, 2)),
                       MatrixRotation(Uniform(-3.2f, 3.2f), Uniform(-3.2f, 3.2f), Uniform(-3.2f, 3.2f))),
        MatrixTranslation(Uniform(-2000, 2000), Uniform(-2000, 2000), Uniform(-2000, 2000)));
  }

  std::mt19937 random_{20261212};
};

TEST_F(MathTest, BuildersEqualGlm) {
  for (int trial = 0; trial < 200; ++trial) {
    const float l = Uniform(-2000, 0), r = Uniform(1, 2000), b = Uniform(-2000, 0), t = Uniform(1, 2000);
    const float zn = Uniform(0, 1), zf = Uniform(2, 10000);
    ExpectNear(MatrixOrthoOffCenter(l, r, b, t, zn, zf), glm::orthoLH_ZO<double>(l, r, b, t, zn, zf), "ortho", trial);

    const float fov = Uniform(0.2f, 2.5f), aspect = Uniform(0.5f, 3), near = Uniform(0.1f, 10);
    ExpectNear(MatrixPerspectiveFov(fov, aspect, near, zf), glm::perspectiveLH_ZO<double>(fov, aspect, near, zf),
               "perspective", trial);

    const Vector3F eye = RandomVector(100), at = RandomVector(100), up = RandomVector(1);
    // An up vector nearly along the view leaves the side axis to rounding.
    const Vector3F side = Cross(up, Normalize(Subtract(at, eye)));
    if (Dot(side, side) < 0.04f) continue;
    ExpectNear(MatrixLookAt(eye, at, up), glm::lookAtLH(ToGlm(eye), ToGlm(at), ToGlm(up)), "look-at", trial);
  }
}

TEST_F(MathTest, ProductAndInverseEqualGlm) {
  for (int trial = 0; trial < 200; ++trial) {
    const Matrix a = RandomTransform(), b = RandomTransform();
    // p x (a x b) is G_b G_a p in GLM's terms.
    ExpectNear(MatrixMultiply(a, b), ToGlm(b) * ToGlm(a), "product", trial);
    const Matrix m = MatrixMultiply(a, b);
    Matrix inverse;
    ASSERT_TRUE(MatrixInverse(m, &inverse)) << trial;
    ExpectNear(inverse, glm::inverse(ToGlm(m)), "inverse", trial);
    const Vector3F p = RandomVector(1000);
    const glm::dvec4 q = ToGlm(a) * glm::dvec4(ToGlm(p), 1.0);
    const Vector3F ours = TransformPoint(p, a);
    EXPECT_NEAR(ours.x, q.x, 1e-5 * std::max(1.0, std::fabs(q.x))) << trial;
    EXPECT_NEAR(ours.y, q.y, 1e-5 * std::max(1.0, std::fabs(q.y))) << trial;
    EXPECT_NEAR(ours.z, q.z, 1e-5 * std::max(1.0, std::fabs(q.z))) << trial;
  }
}

TEST_F(MathTest, RayTriangleEqualsGlmAwayFromEdges) {
  int hits = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    const Vector3F p0 = RandomVector(10), p1 = RandomVector(10), p2 = RandomVector(10);
    const Vector3F origin = RandomVector(30);
    const Vector3F direction = Normalize(Subtract(RandomVector(3), origin));
    glm::dvec2 bary;
    double distance = 0;
    const bool expected =
        glm::intersectRayTriangle(ToGlm(origin), ToGlm(direction), ToGlm(p0), ToGlm(p1), ToGlm(p2), bary, distance);
    // Skip rays grazing an edge or the plane, where either side may round.
    const glm::dvec3 normal = glm::normalize(glm::cross(ToGlm(p1) - ToGlm(p0), ToGlm(p2) - ToGlm(p0)));
    if (std::fabs(glm::dot(normal, ToGlm(direction))) < 0.05) continue;
    if (expected && (bary.x < 1e-3 || bary.y < 1e-3 || bary.x + bary.y > 1 - 1e-3)) continue;
    float s = -1, r = -1;
    const bool ours = LineHitsTriangle(origin, direction, p0, p1, p2, &s, &r);
    ASSERT_EQ(ours, expected) << "trial " << trial;
    if (!ours) continue;
    ++hits;
    EXPECT_NEAR(s, bary.x, 1e-5) << trial;
    EXPECT_NEAR(r, bary.y, 1e-5) << trial;
  }
  EXPECT_GT(hits, 100);
}

TEST(MathDegenerate, LookAtWithEyeAtTargetGivesZeroAxesAndTranslation) {
  const Matrix m = MatrixLookAt({3, 4, 5}, {3, 4, 5}, {0, 1, 0});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m.m[r][c], 0.0f) << r << "," << c;
  EXPECT_EQ(m.m[3][3], 1.0f);
}

TEST(MathDegenerate, SingularMatricesHaveNoInverse) {
  Matrix flat = MatrixScaling(1, 0, 1);
  Matrix tiny = MatrixScaling(1e-13f, 1e-13f, 1e-13f);  // determinant 1e-39, below the smallest normal float
  Matrix out = MatrixTranslation(7, 7, 7);
  EXPECT_FALSE(MatrixInverse(flat, &out));
  EXPECT_FALSE(MatrixInverse(tiny, &out));
  EXPECT_EQ(out.m[3][0], 7.0f) << "left alone";
  Matrix nan = MatrixIdentity();
  nan.m[0][0] = NAN;
  EXPECT_FALSE(MatrixInverse(nan, &out));
}

TEST(MathDegenerate, RayInTheTrianglePlaneOrThroughADegenerateTriangleMisses) {
  float s, r;
  // The triangle lies in z = 0; the ray runs along z = 0 straight across it.
  EXPECT_FALSE(LineHitsTriangle({-5, 0.2f, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &s, &r));
  EXPECT_FALSE(LineHitsTriangle({0.2f, 0.2f, -1}, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, &s, &r));
  // Behind the origin still counts.
  ASSERT_TRUE(LineHitsTriangle({0.25f, 0.5f, 5}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &s, &r));
  EXPECT_FLOAT_EQ(s, 0.25f);
  EXPECT_FLOAT_EQ(r, 0.5f);
}

TEST(MathDegenerate, BoxTestRejectsLinesPassingBeside) {
  const Box box{{0, 0, 10}, {2, 2, 2}};
  EXPECT_TRUE(LineCrossesBox({0, 0, 0}, {0, 0, 1}, box));
  EXPECT_TRUE(LineCrossesBox({0.9f, -0.9f, 0}, {0, 0, 1}, box));
  EXPECT_FALSE(LineCrossesBox({1.1f, 0, 0}, {0, 0, 1}, box));
  EXPECT_TRUE(LineCrossesBox({0, 0, 0}, Normalize({0.1f, 0, 1}), box));
  EXPECT_FALSE(LineCrossesBox({0, 0, 0}, Normalize({1, 0, 1}), box));
}

TEST(EyeProjections, BytesGiveDistanceAndSeparation) {
  const struct {
    std::uint8_t zeroParallax, eyeSeparation;
    std::int32_t distance;
    float separation;
  } cases[] = {{0, 0, 1000, -3456}, {127, 128, 200, 3483}, {128, 255, 200, 10368}, {255, 64, 50, 13824 * 64 / 255 - 3456}};
  Matrix mono = MatrixPerspectiveFov(0.785f, 1.5f, 0, 10000);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bytes " << int{c.zeroParallax} << ", " << int{c.eyeSeparation});
    EXPECT_EQ(ZeroParallaxDistance(c.zeroParallax), c.distance);
    EXPECT_FLOAT_EQ(EyeSeparation(c.eyeSeparation, 3456), c.separation);
    const EyeProjections eyes = MakeEyeProjections(mono, c.zeroParallax, c.eyeSeparation, 3456);
    EXPECT_FLOAT_EQ(eyes.left.m[2][0], 1.0f / c.distance);
    EXPECT_FLOAT_EQ(eyes.left.m[3][0], c.separation / c.distance);
    EXPECT_FLOAT_EQ(eyes.right.m[2][0], -1.0f / c.distance);
    EXPECT_FLOAT_EQ(eyes.right.m[3][0], -c.separation / c.distance);
    EXPECT_EQ(eyes.left.m[1][1], mono.m[1][1]);
    EXPECT_EQ(eyes.right.m[2][3], mono.m[2][3]);
  }
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
