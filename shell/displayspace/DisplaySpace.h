#pragma once
// The display space: the part of the launcher's scene that is on screen.
// A menu that needs room past an edge asks for it and the space slides
// sideways; when the menu goes, the space slides back. These functions
// hold the arithmetic; the launcher animates the slide they return.
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

// A slide of the scene: its offset (window x - display space x) before and
// after. `move` false: the space stays as it is.
struct DisplaySlide {
  bool move = false;
  int from = 0;
  int to = 0;
};

// Makes `wanted` visible: a rectangle inside the space needs nothing; one
// past an edge moves the space that far plus a margin of 50 x `scale`
// pixels. `space` is updated; `window` is the launcher's rectangle.
DisplaySlide RequestDisplaySpace(Rect& space, const Rect& window, const Rect& wanted, double scale);
// Gives back the room `released` took: the space slides towards the
// window's home position again. `space` is updated.
DisplaySlide DiscardDisplaySpace(Rect& space, const Rect& window, const Rect& released);

}  // namespace UI
}  // namespace Helvar
