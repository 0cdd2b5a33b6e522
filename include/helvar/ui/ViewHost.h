#pragma once
// What a view tree asks of the window that shows it: repaints, and the
// hover and focus tracking as the mouse moves and presses. The window
// implements it; each view of a hosted tree holds one reference.
#include <cstdint>

#include "helvar/Result.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

class View;

class IViewHost {
 public:
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;
  // Repaint this rectangle of the window's client area.
  virtual HLVRESULT Invalidate(const Rect& rect) = 0;
  // The mouse is over `view` (deepest view that took the move), at `point`
  // in that view's coordinates.
  virtual HLVRESULT EnterView(View* view, const Point& point) = 0;
  // A button press made `view` the focus (null: nobody).
  virtual HLVRESULT FocusView(View* view) = 0;

 protected:
  ~IViewHost() = default;
};

}  // namespace UI
}  // namespace Helvar
