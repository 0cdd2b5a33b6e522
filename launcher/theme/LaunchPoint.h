#pragma once
// Where the launcher menu opens: near the point the launcher was asked at,
// kept far enough from the edges of the display area for the menu and its
// sub-menus.
#include "helvar/ui/Geometry.h"

namespace zaq {

// The menu's corner for `point` inside `area` at `scale`; on an area too
// narrow (or too low) for both bounds, the left (top) bound wins.
Helvar::UI::Point ClampLaunchPoint(const Helvar::UI::Point& point, const Helvar::UI::Rect& area, double scale);

}  // namespace zaq
