#pragma once
// The view tree's hit rule: the right and bottom edges count as inside, so
// a 20-wide view at x = 10 takes x = 30 (a later sibling that shares the
// column wins because it is asked first).
#include <cstdint>

#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

inline bool ContainsWithEdges(const Rect& rect, const Point& point) {
  return point.x >= rect.x && std::int64_t{point.x} - rect.x <= rect.width && point.y >= rect.y &&
         std::int64_t{point.y} - rect.y <= rect.height;
}

}  // namespace UI
}  // namespace Helvar
