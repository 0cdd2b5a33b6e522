/*
 * Multiplies the unscaled measures of both companion windows by one factor and keeps the result as
 * a global constant.
 */
#include "launcher/menu/CompanionMetrics.h"

#include "launcher/theme/Scaled.h"

namespace zaq {

CompanionMetrics CompanionMetrics::AtScale(double s) {
  CompanionMetrics m{};
  m.indicatorWindow = ScaledSize(28, 230, s);
  // The minus stands outside Scaled, so rounding works on the positive number.
  m.indicatorOffsetX = -Scaled(6, s);
  m.indicatorMinHeight = Scaled(70, s);
  m.indicatorMiddle = Scaled(26, s);
  m.panelWindow = ScaledSize(270, 429, s);
  m.panelSmall = ScaledSize(270, 286, s);
  m.panelLarge = ScaledSize(270, 429, s);
  m.panelStart = ScaledSize(80, 80, s);
  m.panelOffset = {-Scaled(270, s), -Scaled(215, s)};
  m.panelTitle = ScaledRect(10, 24, 230, 50, s);
  m.panelPicture = ScaledRect(20, 58, 210, 210, s);
  m.panelDescription = ScaledRect(20, 295, 210, 130, s);
  m.panelEdge = Scaled(8, s);
  m.panelEdgeRow = Scaled(421, s);
  // Before scaling, 143 is 429 - 286, the difference between the large and small panel heights.
  m.panelSmallShift = Scaled(143, s);
  return m;
}

const CompanionMetrics g_companion = CompanionMetrics::AtScale(HLV_FACTOR_SCALE);

}  // namespace zaq
