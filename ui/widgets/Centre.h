#pragma once
// Placement arithmetic the widgets share.
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

// Where a picture of `inner` size lies when centred in `outer` (integer
// division toward zero: larger pictures get negative offsets).
inline Point CentreIn(const Size& outer, const Size& inner) {
  return Point{(outer.width - inner.width) / 2, (outer.height - inner.height) / 2};
}

// `area` in the coordinates of a picture whose top-left corner lies at
// `offset`.
inline Rect MovedBack(const Rect& area, const Point& offset) {
  return Rect{area.x - offset.x, area.y - offset.y, area.width, area.height};
}

}  // namespace UI
}  // namespace Helvar
