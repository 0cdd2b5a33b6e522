#pragma once
// Design pixel sizes at the display's scale: each product truncated once.
#include "helvar/Resources.h"
#include "helvar/ui/Geometry.h"

namespace zaq {

inline int Scaled(int design, double scale = HLV_FACTOR_SCALE) { return static_cast<int>(design * scale); }
inline Helvar::UI::Size ScaledSize(int width, int height, double scale = HLV_FACTOR_SCALE) {
  return {Scaled(width, scale), Scaled(height, scale)};
}
inline Helvar::UI::Rect ScaledRect(int x, int y, int width, int height, double scale = HLV_FACTOR_SCALE) {
  return {Scaled(x, scale), Scaled(y, scale), Scaled(width, scale), Scaled(height, scale)};
}

}  // namespace zaq
