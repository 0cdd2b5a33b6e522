#pragma once
// The arithmetic of a widget's size and of the places of its companions,
// apart from any window so that it can be checked on its own.
#include <functional>

#include "helvar/ui/Geometry.h"

namespace ImageWidget {

// The largest side a widget's picture may be scaled to.
inline constexpr int kMaxShownSide = 16384;

// A picture side shown at `ratio`. The ratio is stored with six digits, so
// side x ratio may fall a hair short of the width it was saved from; that
// hair is given back before the fraction is dropped.
int ShownSide(int side, double ratio);

// The stored ratio when it is usable for `picture`: finite and giving
// sides between `minimum` and kMaxShownSide; otherwise 1.0.
double UsableRatio(double ratio, const Helvar::UI::Size& picture, int minimum);

// `size` reduced to fit inside `bound` with its ratio kept (each side at
// least 1); `size` itself when it fits or a side of `bound` is below 1.
Helvar::UI::Size FitInside(const Helvar::UI::Size& size, const Helvar::UI::Size& bound);

using OnDisplay = std::function<bool(const Helvar::UI::Point&)>;

// Whether no corner of `rect` lies on a display.
bool IsOffScreen(const Helvar::UI::Rect& rect, const OnDisplay& onDisplay);

// Where the lock window of a widget at `widget` goes: the first corner of
// the widget that lies on a display, bottom right, bottom left, top left.
Helvar::UI::Point LockWindowPosition(const Helvar::UI::Rect& widget, int minimum, const Helvar::UI::Size& lock,
                                     const OnDisplay& onDisplay);

// The widget menu's place: right of the widget, or left of it when the
// right side would leave the displays.
Helvar::UI::Point MenuPosition(const Helvar::UI::Rect& widget, int menuWidth, int gap, const OnDisplay& onDisplay);

// Whether a point lies on any display of the screen.
bool IsOnDisplay(const Helvar::UI::Point& point);

// The size of the display `point` lies on; the first display's when it
// lies on none.
Helvar::UI::Size ScreenSizeAt(const Helvar::UI::Point& point);

}  // namespace ImageWidget
