#pragma once
// The sizes every window of the default theme lays its items out with.
// Program-wide: computed from the display scale when the program loads;
// the three item rectangles then follow the theme's pictures (LoadImages).
#include "helvar/ui/Geometry.h"

namespace zaq {

struct LayoutMetrics {
  Helvar::UI::Rect launcherItem;
  Helvar::UI::Rect listItem;
  Helvar::UI::Rect trayButton;
  Helvar::UI::Size launcherIcon;
  Helvar::UI::Size listIcon;
  int trayButtonStep;
  // Within a list row: the icon's left edge and the box its name is laid
  // out in (left edge, width, height; its top follows the name's height).
  int listIconLeft;
  Helvar::UI::Rect listText;

  static LayoutMetrics AtScale(double scale);
};

// UI thread only.
extern LayoutMetrics g_layout;

}  // namespace zaq
