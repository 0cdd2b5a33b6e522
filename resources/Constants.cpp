/*
 * Defines the shared geometry constants with external C linkage, which extern "C" gives them
 * although const objects at namespace scope are otherwise internal in C++.
 */
#include "helvar/ui/Constants.h"

using Helvar::UI::Matrix;
using Helvar::UI::Rect;
using Helvar::UI::Vector2F;
using Helvar::UI::Vector3F;

extern "C" const Rect HLV_RECT_ZERO = {0, 0, 0, 0};
// Differs from HLV_RECT_ZERO in its last two members.
extern "C" const Rect HLV_RECT_NULL = {0, 0, -1, -1};
extern "C" const Vector2F HLV_VECTOR2F_ZERO = {0.0f, 0.0f};
extern "C" const Vector2F HLV_VECTOR2F_UNIT = {1.0f, 1.0f};
extern "C" const Vector3F HLV_VECTOR3F_ZERO = {0.0f, 0.0f, 0.0f};
extern "C" const Vector3F HLV_VECTOR3F_UNIT = {1.0f, 1.0f, 1.0f};
extern "C" const Matrix HLV_MATRIX_IDENTITY = {{
    {1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
}};
