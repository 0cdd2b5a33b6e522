/*
 * Works out how large a widget's picture is shown and where its lock window and menu go. Sizes
 * pass from the ratio check to the side computation and then to the fit within the screen. The
 * placement functions ask a caller's predicate about displays; only the last two functions query
 * wxDisplay themselves.
 */
#include "plugins/imagewidget/widget/WidgetGeometry.h"

#include <algorithm>
#include <cmath>

#include <wx/display.h>

namespace ImageWidget {

using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::Size;

int ShownSide(int side, double ratio) {
  // Six significant digits are off by at most 5e-6 of the ratio: under
  // 0.1 px for any side up to kMaxShownSide.
  return static_cast<int>(std::floor(side * ratio + 0.1));
}

double UsableRatio(double ratio, const Size& picture, int minimum) {
  // The cap on the ratio comes before the multiplication so that the products fit an int: a side
  // of 32768 at 16384 gives 536870912.
  if (!std::isfinite(ratio) || ratio <= 0 || ratio > kMaxShownSide) return 1.0;
  const int width = ShownSide(picture.width, ratio);
  const int height = ShownSide(picture.height, ratio);
  // The fallback is not held to the limits itself: a picture smaller than `minimum` still gets
  // 1.0.
  if (width < minimum || height < minimum || width > kMaxShownSide || height > kMaxShownSide) return 1.0;
  return ratio;
}

Size FitInside(const Size& size, const Size& bound) {
  if (bound.width < 1 || bound.height < 1 || (size.width <= bound.width && size.height <= bound.height)) return size;
  // The tighter side decides: 4000x3000 in 1920x1080 takes min(0.48, 0.36) and becomes 1440x1080.
  // The 1e-9 keeps a product just under 1080 from dropping to 1079.
  const double scale = std::min(static_cast<double>(bound.width) / size.width,
                                static_cast<double>(bound.height) / size.height);
  return Size{std::clamp(static_cast<int>(std::floor(size.width * scale + 1e-9)), 1, bound.width),
              std::clamp(static_cast<int>(std::floor(size.height * scale + 1e-9)), 1, bound.height)};
}

bool IsOffScreen(const Rect& rect, const OnDisplay& onDisplay) {
  const Point corners[] = {{rect.x, rect.y},
                           {rect.x + rect.width, rect.y},
                           {rect.x, rect.y + rect.height},
                           {rect.x + rect.width, rect.y + rect.height}};
  for (const Point& corner : corners)
    if (onDisplay(corner)) return false;
  return true;
}

Point LockWindowPosition(const Rect& widget, int minimum, const Size& lock, const OnDisplay& onDisplay) {
  const int right = widget.x + widget.width;
  const int bottom = widget.y + widget.height;
  // The lock window overlaps the chosen corner by `minimum` pixels each way.
  if (onDisplay(Point{right, bottom})) return Point{right - minimum, bottom - minimum};
  if (onDisplay(Point{widget.x, bottom})) return Point{widget.x + minimum - lock.width, bottom - minimum};
  if (onDisplay(Point{widget.x, widget.y}))
    return Point{widget.x + minimum - lock.width, widget.y + minimum - lock.height};
  // Top right is also the answer when no corner is on a display.
  return Point{right - minimum, widget.y + minimum - lock.height};
}

Point MenuPosition(const Rect& widget, int menuWidth, int gap, const OnDisplay& onDisplay) {
  const int right = widget.x + widget.width + gap;
  // Only the menu's top right corner is tested, not its height or the place on the left.
  if (onDisplay(Point{right + menuWidth, widget.y})) return Point{right, widget.y};
  return Point{widget.x - menuWidth - gap, widget.y};
}

bool IsOnDisplay(const Point& point) { return wxDisplay::GetFromPoint(wxPoint(point.x, point.y)) != wxNOT_FOUND; }

Size ScreenSizeAt(const Point& point) {
  const int found = wxDisplay::GetFromPoint(wxPoint(point.x, point.y));
  // wxNOT_FOUND is -1 and would become a huge index as unsigned.
  const wxRect area = wxDisplay(found == wxNOT_FOUND ? 0u : static_cast<unsigned>(found)).GetGeometry();
  return Size{area.width, area.height};
}

}  // namespace ImageWidget
