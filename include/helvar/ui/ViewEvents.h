#pragma once
// The event records views send and receive. Each payload starts where the
// base record's `code` field lies (byte 40) and runs on to the record's
// size; `code` itself holds the first 32 bits. A pointer that opens a
// payload is kept as two halves (the low one in `code`), so every record
// keeps its stated size. Records are built on the caller's stack; the view
// field (param1) names the view the event concerns.
#include <cstdint>

#include "helvar/Event.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

class Canvas;
class View;

// Types a view makes or routes, beside the shared ones in helvar/Event.h.
namespace VIEW_EVENT {
enum TYPE : std::int32_t {
  DESTROY = 2,
  MOVE = 3,
  SIZE = 5,
  SET_FOCUS = 7,
  KILL_FOCUS = 8,
  ENABLE = 10,
  PAINT = 15,
  KEY_FIRST = 256,
  KEY_LAST = 265,
  MOUSE_FIRST = 512,
  MOUSE_MOVE = 512,
  LBUTTON_DOWN = 513,
  RBUTTON_DOWN = 516,
  MBUTTON_DOWN = 519,
  XBUTTON_DOWN = 523,
  MOUSE_LAST = 526,
  MOUSE_ENTER = 672,  // the window tells a view the mouse entered it
  MOUSE_ROUTED_LAST = 675,
};
}

// Request codes of the scroll events (EVENT::HSCROLL, EVENT::VSCROLL).
namespace SCROLL_REQUEST {
enum CODE : std::uint32_t { LINE_UP = 0, LINE_DOWN = 1, PAGE_UP = 2, PAGE_DOWN = 3, THUMB_POSITION = 4 };
}

// Mouse types the view tree routes by position.
inline bool IsMouseEvent(std::int32_t type) {
  return (type >= VIEW_EVENT::MOUSE_FIRST && type <= VIEW_EVENT::MOUSE_LAST) ||
         (type >= VIEW_EVENT::MOUSE_ENTER && type <= VIEW_EVENT::MOUSE_ROUTED_LAST);
}

// The base of the view's records: the view field and the pointer halves.
class ViewEventBase : public Event {
 public:
  // Borrowed; null where the record names no view.
  View* GetView() const { return reinterpret_cast<View*>(param1); }
  void SetView(View* view) { param1 = reinterpret_cast<std::uintptr_t>(view); }

 protected:
  ViewEventBase(std::int32_t type, std::uint32_t size, View* view) : Event(type, size) { SetView(view); }

  static std::uintptr_t Join(std::int32_t low, std::uint32_t high) {
    return (std::uintptr_t{high} << 32) | static_cast<std::uint32_t>(low);
  }
  static std::int32_t Low(std::uintptr_t value) { return static_cast<std::int32_t>(value & 0xFFFFFFFFu); }
  static std::uint32_t High(std::uintptr_t value) { return static_cast<std::uint32_t>(value >> 32); }
};

// 15: what to paint and how. The rectangle is in the coordinates of the
// view that receives the event.
class PaintEvent : public ViewEventBase {
 public:
  PaintEvent(View* view, Canvas* target, const Rect& area, std::uint8_t alphaValue, bool eraseFlag)
      : ViewEventBase(VIEW_EVENT::PAINT, 72, view), rect(area), alpha(alphaValue), erase(eraseFlag) {
    SetCanvas(target);
  }
  // Borrowed; may be null.
  Canvas* GetCanvas() const { return reinterpret_cast<Canvas*>(Join(code, canvasHigh_)); }
  void SetCanvas(Canvas* target) {
    const auto value = reinterpret_cast<std::uintptr_t>(target);
    code = Low(value);
    canvasHigh_ = High(value);
  }

 private:
  std::uint32_t canvasHigh_;

 public:
  Rect rect;
  std::uint8_t alpha;
  bool erase;  // while set, the background replaces pixels instead of blending
};

// 512-526 and 672-675: the point in the receiving view's coordinates, the
// wheel delta and the key and button flags of the message.
class MouseEvent : public ViewEventBase {
 public:
  MouseEvent(std::int32_t type, View* view, const Point& point, std::int16_t wheelDelta = 0,
             std::uint16_t keyFlags = 0)
      : ViewEventBase(type, 56, view), y(point.y), wheel(wheelDelta), flags(keyFlags) {
    code = point.x;
  }
  Point GetPoint() const { return Point{code, y}; }
  void SetPoint(const Point& point) {
    code = point.x;
    y = point.y;
  }

 private:
  std::int32_t y;

 public:
  std::int16_t wheel;
  std::uint16_t flags;
};

// 256-265: the key code or character and the repeat count and flags.
class KeyEvent : public Event {
 public:
  KeyEvent(std::int32_t type, std::uint32_t w, std::uint32_t l) : Event(type, 48), lparam(l) {
    code = static_cast<std::int32_t>(w);
  }
  std::uint32_t GetKey() const { return static_cast<std::uint32_t>(code); }

  std::uint32_t lparam;
};

// 7 and 8: the view that lost (7) or receives (8) the focus, or null.
class FocusEvent : public ViewEventBase {
 public:
  FocusEvent(std::int32_t type, View* view, View* other) : ViewEventBase(type, 48, view) { SetOther(other); }
  // Borrowed.
  View* GetOther() const { return reinterpret_cast<View*>(Join(code, otherHigh_)); }
  void SetOther(View* other) {
    const auto value = reinterpret_cast<std::uintptr_t>(other);
    code = Low(value);
    otherHigh_ = High(value);
  }

 private:
  std::uint32_t otherHigh_;
};

// 123: a context-menu request at a point in the window's client
// coordinates, for the view found under it (also the view field).
class ContextMenuEvent : public ViewEventBase {
 public:
  ContextMenuEvent(View* view, const Point& point) : ViewEventBase(123, 56, view), y(point.y), target(view) {
    code = point.x;
  }
  Point GetPoint() const { return Point{code, y}; }

 private:
  std::int32_t y;

 public:
  // Borrowed.
  View* target;
};

// 3 and 5: the new position or size; a handler may rewrite it.
class GeometryEvent : public ViewEventBase {
 public:
  GeometryEvent(std::int32_t type, View* view, std::int32_t first, std::int32_t secondValue)
      : ViewEventBase(type, 48, view), second(secondValue) {
    code = first;
  }
  Point GetPoint() const { return Point{code, second}; }
  Size GetSize() const { return Size{code, second}; }
  void SetPoint(const Point& point) {
    code = point.x;
    second = point.y;
  }
  void SetSize(const Size& size) {
    code = size.width;
    second = size.height;
  }

 private:
  std::int32_t second;
};

// 10 and 24: the new enabled or shown state; a handler may rewrite it.
class StateEvent : public ViewEventBase {
 public:
  StateEvent(std::int32_t type, View* view, bool state) : ViewEventBase(type, 48, view) { SetState(state); }
  bool GetState() const { return code != 0; }
  void SetState(bool state) { code = state ? 1 : 0; }
};

// 276 and 277: a request code, a position or count, and a zero word.
class ScrollEvent : public ViewEventBase {
 public:
  ScrollEvent(std::int32_t type, View* view, std::uint32_t request, std::int32_t value)
      : ViewEventBase(type, 56, view), position(value) {
    code = static_cast<std::int32_t>(request);
  }
  std::uint32_t GetRequest() const { return static_cast<std::uint32_t>(code); }

  std::int32_t position;
  std::uint64_t zero = 0;
};

static_assert(sizeof(PaintEvent) == 72, "paint record layout");
static_assert(sizeof(MouseEvent) == 56, "mouse record layout");
static_assert(sizeof(KeyEvent) == 48, "key record layout");
static_assert(sizeof(FocusEvent) == 48, "focus record layout");
static_assert(sizeof(ContextMenuEvent) == 56, "context-menu record layout");
static_assert(sizeof(GeometryEvent) == 48 && sizeof(StateEvent) == 48, "move, size, show and enable records");
static_assert(sizeof(ScrollEvent) == 56, "scroll record layout");

}  // namespace UI
}  // namespace Helvar
