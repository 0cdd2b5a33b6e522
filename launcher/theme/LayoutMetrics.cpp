/*
 * Scales the default item sizes; truncation makes 35 at 1.5 come out as 52.
 */
#include "launcher/theme/LayoutMetrics.h"

#include "launcher/theme/Scaled.h"

namespace zaq {

LayoutMetrics LayoutMetrics::AtScale(double scale) {
  return {ScaledRect(0, 0, 64, 64, scale), ScaledRect(0, 0, 182, 46, scale), ScaledRect(0, 0, 26, 26, scale),
          ScaledSize(46, 46, scale),       ScaledSize(26, 26, scale),        Scaled(35, scale),
          Scaled(35, scale),               ScaledRect(70, 0, 96, 40, scale)};
}

// Holds design sizes only until Theme::LoadImages replaces three rectangles' widths and heights.
LayoutMetrics g_layout = LayoutMetrics::AtScale(HLV_FACTOR_SCALE);

}  // namespace zaq
