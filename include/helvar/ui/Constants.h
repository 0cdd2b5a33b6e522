#pragma once
// Zero and unit constants of the geometry types, exported by libHlvRES.
#include "helvar/hlvres_export.h"
#include "helvar/ui/Geometry.h"

// (0, 0, 0, 0).
extern "C" HLVRES_EXPORT const Helvar::UI::Rect HLV_RECT_ZERO;
// (0, 0, -1, -1): no rectangle; a scroll over it moves the whole canvas.
extern "C" HLVRES_EXPORT const Helvar::UI::Rect HLV_RECT_NULL;
extern "C" HLVRES_EXPORT const Helvar::UI::Vector2F HLV_VECTOR2F_ZERO;
// (1, 1).
extern "C" HLVRES_EXPORT const Helvar::UI::Vector2F HLV_VECTOR2F_UNIT;
extern "C" HLVRES_EXPORT const Helvar::UI::Vector3F HLV_VECTOR3F_ZERO;
// (1, 1, 1).
extern "C" HLVRES_EXPORT const Helvar::UI::Vector3F HLV_VECTOR3F_UNIT;
extern "C" HLVRES_EXPORT const Helvar::UI::Matrix HLV_MATRIX_IDENTITY;
