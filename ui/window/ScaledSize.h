#pragma once
// The size of a window's picture at its scale.
#include <cmath>

#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

// trunc(side x scale) for both sides; false when the scale is not finite or
// a side comes out below one pixel or beyond what a bitmap can hold, so
// that no picture of that size can be shown.
inline bool ScaledSize(const Size& size, float sx, float sy, Size& out) {
  if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
  const double width = std::trunc(static_cast<double>(size.width) * sx);
  const double height = std::trunc(static_cast<double>(size.height) * sy);
  if (!(width >= 1.0 && height >= 1.0)) return false;
  if (width > Bitmap::kMaxSide || height > Bitmap::kMaxSide) return false;
  if (width * height * 4.0 > static_cast<double>(Bitmap::kMaxBytes)) return false;
  out = Size{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
  return true;
}

}  // namespace UI
}  // namespace Helvar
