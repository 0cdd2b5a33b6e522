/*
 * Shifts the asked point by a scaled offset, then clamps it. At scale 1 in a 1280 x 1024 area at
 * the origin, (100, 100) becomes (68, -50), then (300, 200).
 */
#include "launcher/theme/LaunchPoint.h"

#include "launcher/theme/Scaled.h"

namespace zaq {

Helvar::UI::Point ClampLaunchPoint(const Helvar::UI::Point& point, const Helvar::UI::Rect& area, double scale) {
  int x = point.x - Scaled(32, scale);
  int y = point.y - Scaled(150, scale);
  const int side = Scaled(300, scale);
  const int top = Scaled(200, scale);
  const int bottom = Scaled(300, scale);
  if (x < area.x + side)
    x = area.x + side;
  else if (x > area.x + area.width - side)
    x = area.x + area.width - side;
  if (y < area.y + top)
    y = area.y + top;
  else if (y > area.y + area.height - bottom)
    y = area.y + area.height - bottom;
  return {x, y};
}

}  // namespace zaq
