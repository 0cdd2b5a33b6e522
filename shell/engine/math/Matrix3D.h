#pragma once
// 4 x 4 matrices of the 3D scene: row vectors (a point p becomes p x M),
// left-handed, depth from 0 at the near plane to 1 at the far one.
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

Matrix MatrixIdentity();
// a x b: first a, then b.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixScaling(float x, float y, float z);
// Rx(a) x Ry(b) x Rz(c), angles in radians.
Matrix MatrixRotation(float a, float b, float c);

Matrix MatrixOrthoOffCenter(float left, float right, float bottom, float top, float zNear, float zFar);
Matrix MatrixPerspectiveFov(float fovY, float aspect, float zNear, float zFar);
// An eye equal to `at` (or `up` along the view) gives zero axes rather than
// NaN: a zero vector normalises to itself.
Matrix MatrixLookAt(const Vector3F& eye, const Vector3F& at, const Vector3F& up);

// The inverse by cofactors; false, leaving `out` alone, when the determinant
// is within the smallest normal float of zero.
bool MatrixInverse(const Matrix& m, Matrix* out);

// p x M with the translation row (w taken as 1, no division).
Vector3F TransformPoint(const Vector3F& p, const Matrix& m);

Vector3F Subtract(const Vector3F& a, const Vector3F& b);
Vector3F Cross(const Vector3F& a, const Vector3F& b);
float Dot(const Vector3F& a, const Vector3F& b);
// A vector of zero length stays zero.
Vector3F Normalize(const Vector3F& v);

}  // namespace UI
}  // namespace Helvar
