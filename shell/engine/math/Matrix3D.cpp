/*
 * Builds, combines and inverts the scene's matrices with plain float arithmetic and no shared
 * state. Translation sits in row 3 throughout, which is where MatrixTranslation and MatrixLookAt
 * write it and TransformPoint reads it. The vector helpers at the end serve the look-at matrix
 * here and the ray tests elsewhere.
 */
#include "shell/engine/math/Matrix3D.h"

#include <cfloat>
#include <cmath>

namespace Helvar {
namespace UI {

Matrix MatrixIdentity() {
  Matrix m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

// The order of the arguments matters: scaling by 2 times a translation by 5 takes x = 1 to 7,
// while the reverse product takes it to 12.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
  return out;
}

Matrix MatrixTranslation(float x, float y, float z) {
  Matrix m = MatrixIdentity();
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

Matrix MatrixScaling(float x, float y, float z) {
  Matrix m = MatrixIdentity();
  m.m[0][0] = x;
  m.m[1][1] = y;
  m.m[2][2] = z;
  return m;
}

// The three products are written out, so no intermediate matrix is built. With a = b = 0 and c a
// quarter turn, row 0 becomes (0, 1, 0): the x axis turns onto the y axis.
Matrix MatrixRotation(float a, float b, float c) {
  const float sa = std::sin(a), ca = std::cos(a);
  const float sb = std::sin(b), cb = std::cos(b);
  const float sc = std::sin(c), cc = std::cos(c);
  Matrix m = MatrixIdentity();
  m.m[0][0] = cc * cb;
  m.m[0][1] = sc * cb;
  m.m[0][2] = -sb;
  m.m[1][0] = sb * sa * cc - sc * ca;
  m.m[1][1] = sb * sa * sc + cc * ca;
  m.m[1][2] = cb * sa;
  m.m[2][0] = sb * ca * cc + sc * sa;
  m.m[2][1] = sb * ca * sc - cc * sa;
  m.m[2][2] = cb * ca;
  return m;
}

// Scales and shifts each range separately: left and bottom go to -1, right and top to 1. With left
// 0 and right 320 the scale is 1/160 and the shift -1, so x = 160 lands on 0. The two bounds of a
// pair must differ, or the divisions are by zero.
Matrix MatrixOrthoOffCenter(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix m{};
  m.m[0][0] = 2.0f / (right - left);
  m.m[1][1] = 2.0f / (top - bottom);
  m.m[2][2] = 1.0f / (zFar - zNear);
  m.m[3][0] = (left + right) / (left - right);
  m.m[3][1] = (top + bottom) / (bottom - top);
  m.m[3][2] = zNear / (zNear - zFar);
  m.m[3][3] = 1.0f;
  return m;
}

Matrix MatrixPerspectiveFov(float fovY, float aspect, float zNear, float zFar) {
  // The cotangent of half the angle: a field of 90 degrees gives 1, so a point with y equal to z
  // falls on the top edge.
  const float y = 1.0f / std::tan(fovY / 2.0f);
  Matrix m{};
  m.m[0][0] = y / aspect;
  m.m[1][1] = y;
  m.m[2][2] = zFar / (zFar - zNear);
  // Copies the view depth into w, so that the later division by w shrinks what is far. With planes
  // 1 and 100, z = 1 gives 0 / 1 and z = 100 gives 100 / 100, the two ends of the depth range.
  m.m[2][3] = 1.0f;
  m.m[3][2] = zNear * zFar / (zNear - zFar);
  return m;
}

Matrix MatrixLookAt(const Vector3F& eye, const Vector3F& at, const Vector3F& up) {
  // The view direction comes first and is kept exactly. `up` only has to lie roughly upwards,
  // because y is derived again from z and x to be perpendicular to both.
  const Vector3F z = Normalize(Subtract(at, eye));
  const Vector3F x = Normalize(Cross(up, z));
  const Vector3F y = Normalize(Cross(z, x));
  Matrix m = MatrixIdentity();
  // The axes go into the columns, the transpose of the camera's own rotation and therefore its
  // inverse.
  m.m[0][0] = x.x, m.m[0][1] = y.x, m.m[0][2] = z.x;
  m.m[1][0] = x.y, m.m[1][1] = y.y, m.m[1][2] = z.y;
  m.m[2][0] = x.z, m.m[2][1] = y.z, m.m[2][2] = z.z;
  // Moves the eye to the origin along the new axes: an eye at (0, 0, -5) looking at the origin
  // gives 5 here for z, the origin's depth in front of it.
  m.m[3][0] = -Dot(x, eye);
  m.m[3][1] = -Dot(y, eye);
  m.m[3][2] = -Dot(z, eye);
  return m;
}

bool MatrixInverse(const Matrix& matrix, Matrix* out) {
  // The elements are read as one row-major run, so a[r * 4 + c] is m[r][c]. `inv` collects the
  // cofactors already transposed, and nothing is written to `out` until they are complete, so
  // `out` may point to the input matrix.
  const float* a = &matrix.m[0][0];
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first row, reusing the four cofactors in the first column of `inv`.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Written as a negated comparison so that a NaN determinant fails as well.
  if (!(std::fabs(det) > FLT_MIN)) return false;
  const float scale = 1.0f / det;
  float* o = &out->m[0][0];
  for (int i = 0; i < 16; ++i) o[i] = inv[i] * scale;
  return true;
}

Vector3F TransformPoint(const Vector3F& p, const Matrix& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

Vector3F Subtract(const Vector3F& a, const Vector3F& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Swapping the arguments flips the result's sign. Cross of the x axis with the y axis gives the z
// axis.
Vector3F Cross(const Vector3F& a, const Vector3F& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vector3F& a, const Vector3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3F Normalize(const Vector3F& v) {
  const float length = std::sqrt(Dot(v, v));
  // Also catches a vector so short that its squares underflow to zero.
  if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace UI
}  // namespace Helvar
