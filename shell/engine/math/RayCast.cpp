/*
 * Decides whether a line passes a box, a cheap rejection, and where it meets a triangle, the exact
 * answer. Both work on plain vectors and keep no state.
 */
#include "shell/engine/math/RayCast.h"

#include <cmath>

#include "shell/engine/math/Matrix3D.h"

namespace Helvar {
namespace UI {

// `d` need not have unit length, as both sides of each test scale with it. A zero direction is
// never rejected, and touching the box counts as passing.
bool LineCrossesBox(const Vector3F& origin, const Vector3F& d, const Box& box) {
  const Vector3F delta = Subtract(box.centre, origin);
  const float hx = box.size.x / 2, hy = box.size.y / 2, hz = box.size.z / 2;
  if (std::fabs(d.z * delta.y - d.y * delta.z) > std::fabs(d.y) * hz + std::fabs(d.z) * hy) return false;
  if (std::fabs(d.x * delta.z - d.z * delta.x) > std::fabs(d.z) * hx + std::fabs(d.x) * hz) return false;
  if (std::fabs(d.y * delta.x - d.x * delta.y) > std::fabs(d.x) * hy + std::fabs(d.y) * hx) return false;
  return true;
}

bool LineHitsTriangle(const Vector3F& origin, const Vector3F& direction, const Vector3F& p0, const Vector3F& p1,
                      const Vector3F& p2, float* s, float* r) {
  const Vector3F e1 = Subtract(p1, p0);
  const Vector3F e2 = Subtract(p2, p0);
  Vector3F n = Cross(e1, e2);
  if (Dot(n, n) == 0.0f) return false;
  n = Normalize(n);
  const float denominator = Dot(n, direction);
  if (std::fabs(denominator) <= 1e-8f) return false;
  const float t = -(Dot(n, origin) - Dot(n, p0)) / denominator;
  const Vector3F hit{origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
  const Vector3F w = Subtract(hit, p0);
  // Solves hit - p0 = s x e1 + r x e2 through dot products with both edges, which also works when
  // the edges are not perpendicular.
  const float a = Dot(e1, e1), b = Dot(e1, e2), c = Dot(e2, e2);
  const float d1 = Dot(w, e1), d2 = Dot(w, e2);
  const float det = a * c - b * b;
  if (det == 0.0f) return false;
  const float ss = (c * d1 - b * d2) / det;
  const float rr = (a * d2 - b * d1) / det;
  // The small slack keeps rounding from losing a hit on an edge, and the negated form turns NaN
  // into a miss.
  if (!(ss > -1e-6f && rr >= 0.0f && ss + rr < 1.000001f)) return false;
  *s = ss;
  *r = rr;
  return true;
}

}  // namespace UI
}  // namespace Helvar
