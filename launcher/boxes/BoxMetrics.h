#pragma once
// The message boxes' layout at the display's scale, computed at load.
#include "helvar/ui/Geometry.h"

namespace zaq {

struct BoxMetrics {
  Helvar::UI::Size questionSize;
  Helvar::UI::Size noticeSize;
  int top;
  int middle;
  int questionBottom;
  int noticeBottom;
  Helvar::UI::Rect text;
  Helvar::UI::Point captionCentre;
  Helvar::UI::Rect yes;
  Helvar::UI::Rect no;

  static BoxMetrics AtScale(double scale);
};

extern const BoxMetrics g_boxMetrics;

}  // namespace zaq
