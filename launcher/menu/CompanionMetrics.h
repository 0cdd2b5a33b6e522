#pragma once
// The indicator's and the information panel's sizes at the display's
// scale, computed at load.
#include "helvar/ui/Geometry.h"

namespace zaq {

struct CompanionMetrics {
  Helvar::UI::Size indicatorWindow;
  int indicatorOffsetX;
  int indicatorMinHeight;
  int indicatorMiddle;
  Helvar::UI::Size panelWindow;
  Helvar::UI::Size panelSmall;
  Helvar::UI::Size panelLarge;
  Helvar::UI::Size panelStart;
  Helvar::UI::Point panelOffset;
  Helvar::UI::Rect panelTitle;
  Helvar::UI::Rect panelPicture;
  Helvar::UI::Rect panelDescription;
  int panelEdge;
  int panelEdgeRow;
  int panelSmallShift;

  static CompanionMetrics AtScale(double scale);
};

extern const CompanionMetrics g_companion;

}  // namespace zaq
