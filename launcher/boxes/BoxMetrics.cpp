/*
 * Scales fixed base numbers into one shared layout, which the box classes read while they are
 * built.
 */
#include "launcher/boxes/BoxMetrics.h"

#include "launcher/theme/Scaled.h"

namespace zaq {

BoxMetrics BoxMetrics::AtScale(double s) {
  BoxMetrics m{};
  m.questionSize = ScaledSize(350, 253, s);
  m.noticeSize = ScaledSize(350, 237, s);
  // The three bands add up to each box's height: 75 + 82 + 96 = 253 and 75 + 82 + 80 = 237.
  m.top = Scaled(75, s);
  m.middle = Scaled(82, s);
  m.questionBottom = Scaled(96, s);
  m.noticeBottom = Scaled(80, s);
  const int margin = Scaled(16, s);
  m.text = {margin, margin + m.top, m.questionSize.width - 2 * margin, m.middle - 2 * margin};
  m.captionCentre = {Scaled(175, s), m.top / 2 + Scaled(2, s)};
  m.yes = ScaledRect(80, 185, 40, 40, s);
  m.no = ScaledRect(230, 185, 40, 40, s);
  return m;
}

const BoxMetrics g_boxMetrics = BoxMetrics::AtScale(HLV_FACTOR_SCALE);

}  // namespace zaq
