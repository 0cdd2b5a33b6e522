// A view's own state: geometry with its move and size announcements, the
// translation, show and enable, colours, repaint requests and scrolling.
#include "helvar/ui/View.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "helvar/Identifiers.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

// Truncation toward zero that stays defined for NaN and huge values.
std::int32_t Truncate(float value) {
  // Without this test NaN would come out as the upper limit, since std::min returns its first
  // argument when the comparison fails.
  if (std::isnan(value)) return 0;
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  // 12.9 gives 12, -12.9 gives -12 and 3e9 gives 2147483520.
  return static_cast<std::int32_t>(std::max(-kLimit, std::min(kLimit, value)));
}

Rect Moved(const Rect& rect, const Point& by) { return Rect{rect.x + by.x, rect.y + by.y, rect.width, rect.height}; }

// The smallest rectangle holding both.
Rect Union(const Rect& a, const Rect& b) {
  const std::int32_t x = std::min(a.x, b.x);
  const std::int32_t y = std::min(a.y, b.y);
  const std::int64_t right = std::max(a.Right(), b.Right());
  const std::int64_t bottom = std::max(a.Bottom(), b.Bottom());
  return Rect{x, y, static_cast<std::int32_t>(right - x), static_cast<std::int32_t>(bottom - y)};
}

bool HasArea(const Rect& rect) { return rect.width != 0 && rect.height != 0; }

}  // namespace

View::View() : View(Rect{0, 0, 0, 0}, nullptr, -1) {}

// All flag bits start set, so a new view is shown and enabled, but it is not visible until it has
// a host.
View::View(const Rect& rect, const wchar_t* name, int id)
    : flags_(0xFFFFFFFFu),
      rect_(rect),
      visualRect_(rect),
      translate_{0.0f, 0.0f},
      background_(0),
      alpha_(255),
      scrollPosition_{0, 0},
      scrollRange_{0, 0},
      id_(id),
      name_(name ? name : L""),
      host_(nullptr),
      parent_(nullptr),
      handler_(nullptr),
      nextSerial_(1) {}

View::~View() { Cleanup(); }

HLVRESULT View::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<View*>(this)}, {HLV_ID_IView, static_cast<View*>(this)}});
}

HLVRESULT View::OnCreate(MODULE*, IUnknown*, const UID&, void**) { return S_OK; }

// A shown view inside a hidden parent is not visible, nor is one without a host.
bool View::IsVisible() const {
  if (!host_) return false;
  for (const View* view = this; view; view = view->parent_)
    if (!view->IsShown()) return false;
  return true;
}

// One disabled ancestor disables everything below it. Unlike visibility, this needs no host.
bool View::IsEnabled() const {
  for (const View* view = this; view; view = view->parent_)
    if ((view->flags_ & ENABLED) == 0) return false;
  return true;
}

// Announces the change before storing it, and stores the state the event holds afterwards: if a
// handler turns the state of a Show(false) back to true, the view stays shown. Setting the present
// state sends no event.
HLVRESULT View::SetFlag(FLAG flag, bool on, std::int32_t eventType) {
  if (((flags_ & flag) != 0) == on) return S_OK;
  // A handler may drop the last outside reference, and the flags are still written after the
  // dispatch.
  Hold<View> self(this);
  const bool wasVisible = IsVisible();
  StateEvent event(eventType, this, on);
  ProcessEvent(event);
  if (event.GetState())
    flags_ |= flag;
  else
    flags_ &= ~flag;
  // Compares what can be seen, not the flag: showing a child of a hidden parent repaints nothing.
  // Hiding still repaints, because Invalidate() asks only for a host.
  if (flag == SHOWN && IsVisible() != wasVisible) Invalidate();
  return S_OK;
}

HLVRESULT View::Show(bool show) { return SetFlag(SHOWN, show, EVENT::SHOW_WINDOW); }

HLVRESULT View::Enable(bool enable) { return SetFlag(ENABLED, enable, VIEW_EVENT::ENABLE); }

// Sums the translated positions of the ancestors, without this view's own: a parent at (10, 5) in
// a root at (100, 50) gives (110, 55).
Point View::AncestorOffset() const {
  Point offset{0, 0};
  for (const View* view = parent_; view; view = view->parent_) {
    offset.x += view->visualRect_.x;
    offset.y += view->visualRect_.y;
  }
  return offset;
}

HLVRESULT View::GetHostPosition(Point& position) const {
  const Point above = AncestorOffset();
  position = Point{visualRect_.x + above.x, visualRect_.y + above.y};
  return S_OK;
}

// Takes a rectangle in this view's coordinates and hands it to the host in the host's. Fails while
// the view has no host.
HLVRESULT View::Invalidate(const Rect& rect) {
  if (!host_) return E_FAIL;
  Point origin{};
  GetHostPosition(origin);
  return host_->Invalidate(Moved(rect, origin));
}

HLVRESULT View::Invalidate() {
  return Invalidate(Rect{0, 0, visualRect_.width, visualRect_.height});
}

HLVRESULT View::SetBackground(Color color) {
  if (color == background_) return S_OK;
  background_ = color;
  if (IsVisible()) Invalidate();
  return S_OK;
}

HLVRESULT View::SetDrawable(const Bitmap& drawable) {
  drawable_ = drawable;
  // There is no check for an equal bitmap, so each call on a visible view repaints.
  if (IsVisible()) Invalidate();
  return S_OK;
}

HLVRESULT View::SetAlpha(std::uint8_t alpha) {
  if (alpha == alpha_) return S_OK;
  alpha_ = alpha;
  if (IsVisible()) Invalidate();
  return S_OK;
}

HLVRESULT View::SetName(const wchar_t* name) {
  name_ = name ? name : L"";
  return S_OK;
}

HLVRESULT View::SetEventHandler(IEventHandler* handler) {
  IEventHandler* old = handler_;
  handler_ = handler;
  // Taken before the old one is released, so that setting the same handler again cannot drop its
  // count to zero.
  if (handler_) handler_->AddRef();
  // Released last: the old handler's release may run arbitrary code.
  if (old) old->Release();
  return S_OK;
}

HLVRESULT View::SetPosition(const Point& position) {
  return SetRect(position, Size{rect_.width, rect_.height});
}

HLVRESULT View::SetSize(const Size& size) { return SetRect(Point{rect_.x, rect_.y}, size); }

HLVRESULT View::SetRect(const Rect& rect) {
  return SetRect(Point{rect.x, rect.y}, Size{rect.width, rect.height});
}

// Announces the move, then the size, while rect_ still holds the old geometry; only what the
// events hold afterwards is stored. The repaint is requested between the two, when both old and
// new place are known.
HLVRESULT View::SetRect(const Point& wantedPosition, const Size& wantedSize) {
  Hold<View> self(this);
  Point position = wantedPosition;
  Size size = wantedSize;
  // Handlers may rewrite the announced values (a move handler that writes
  // the current position back cancels the move).
  if (position != Point{rect_.x, rect_.y}) {
    GeometryEvent event(VIEW_EVENT::MOVE, this, position.x, position.y);
    ProcessEvent(event);
    position = event.GetPoint();
  }
  if (size != Size{rect_.width, rect_.height}) {
    GeometryEvent event(VIEW_EVENT::SIZE, this, size.width, size.height);
    ProcessEvent(event);
    size = event.GetSize();
  }
  const Rect next{position.x, position.y, size.width, size.height};
  // A change that the handlers cancelled ends here, without a repaint.
  if (next == rect_) return S_OK;
  if (host_ && IsVisible()) {
    // One area covers the old and the new place: a 20-wide view moved from x = 10 to x = 50
    // repaints from 10 to 70. A rectangle without area is left out, as it would only stretch the
    // union.
    Rect area = !HasArea(rect_) ? next : !HasArea(next) ? rect_ : Union(rect_, next);
    const Point above = AncestorOffset();
    // rect_ and next are untranslated and relative to the parent, so the translation and the
    // ancestors' offset are both added to reach host coordinates.
    area = Moved(area, Point{Truncate(translate_.x) + above.x, Truncate(translate_.y) + above.y});
    host_->Invalidate(area);
  }
  rect_ = next;
  // visualRect_ must stay rect_ moved by the truncated translation; painting and mouse routing
  // read it, and SetTranslate() keeps the same rule.
  visualRect_ = Moved(rect_, Point{Truncate(translate_.x), Truncate(translate_.y)});
  return S_OK;
}

HLVRESULT View::SetTranslate(const Vector2T<float>& translate) { return SetTranslate(translate.x, translate.y); }

HLVRESULT View::SetTranslateX(float x) { return SetTranslate(x, translate_.y); }

HLVRESULT View::SetTranslateY(float y) { return SetTranslate(translate_.x, y); }

// Moves only where the view appears: rect_ stays and, unlike in SetRect(), no event is sent.
HLVRESULT View::SetTranslate(float x, float y) {
  if (x == translate_.x && y == translate_.y) return S_OK;
  if (host_ && IsVisible()) {
    // The old visual rect stretched to the new position's edge.
    Rect area = visualRect_;
    const std::int32_t left = rect_.x + Truncate(x);
    const std::int32_t top = rect_.y + Truncate(y);
    // With the view at x = 10 and 20 wide, a new left of 4 gives 4 to 30, and a new left of 15
    // gives 10 to 35. Both places are covered either way, since the size does not change.
    if (left < area.x) {
      area.width += area.x - left;
      area.x = left;
    } else {
      area.width += left - area.x;
    }
    if (top < area.y) {
      area.height += area.y - top;
      area.y = top;
    } else {
      area.height += top - area.y;
    }
    host_->Invalidate(Moved(area, AncestorOffset()));
  }
  translate_ = Vector2T<float>{x, y};
  // Worked out from rect_ each time, so fractions do not pile up: translations of 0.6 and then 1.2
  // show as 0 and then 1.
  visualRect_ = Moved(rect_, Point{Truncate(x), Truncate(y)});
  return S_OK;
}

// Goes through the normal dispatch, so a binding or the view's own handler can take the paint
// before Paint() sees it.
HLVRESULT View::Draw(Canvas* canvas, const Rect& area, bool erase) {
  if (!canvas) return E_INVALIDARG;
  PaintEvent event(nullptr, canvas, area, 255, erase);
  return ProcessEvent(event);
}

bool View::IsScrollable(SCROLL::DIRECT direct) const {
  switch (direct) {
    case SCROLL::HORIZONTAL: return scrollRange_.width > 0;
    case SCROLL::VERTICAL: return scrollRange_.height > 0;
    case SCROLL::BOTH: return scrollRange_.width > 0 && scrollRange_.height > 0;
  }
  return false;
}

// Judges each axis by itself: with a range of 100 by 0, the position (50, 10) sets x to 50 and
// leaves y as it was. Sends no event and requests no repaint.
HLVRESULT View::SetScrollPosition(const Point& position) {
  if (position.x <= scrollRange_.width) scrollPosition_.x = position.x;
  if (position.y <= scrollRange_.height) scrollPosition_.y = position.y;
  return S_OK;
}

HLVRESULT View::SetScrollRange(const Size& range) {
  // One negative extent refuses the whole range, and both old extents stay.
  if (range.width < 0 || range.height < 0) return E_FAIL;
  scrollRange_ = range;
  return S_OK;
}

HLVRESULT View::SendScroll(std::int32_t type, std::uint32_t request, std::int32_t value) {
  ScrollEvent event(type, this, request, value);
  return ProcessEvent(event);
}

// Only asks for the scroll: scrollPosition_ does not change here, but when a handler answers with
// SetScrollPosition(). The vertical test reads the position as the horizontal event's handlers
// left it.
HLVRESULT View::ScrollTo(const Point& position) {
  Hold<View> self(this);
  if (position.x != scrollPosition_.x) SendScroll(EVENT::HSCROLL, SCROLL_REQUEST::THUMB_POSITION, position.x);
  if (position.y != scrollPosition_.y) SendScroll(EVENT::VSCROLL, SCROLL_REQUEST::THUMB_POSITION, position.y);
  return S_OK;
}

HLVRESULT View::ScrollBy(int dx, int dy) {
  return ScrollTo(Point{scrollPosition_.x + dx, scrollPosition_.y + dy});
}

// Scrolls vertically when there is a vertical range, otherwise horizontally. The value keeps its
// sign: with a range of 300 by 0, a count of -2 sends HSCROLL with the `up` request and -2.
HLVRESULT View::ScrollSteps(int count, std::uint32_t down, std::uint32_t up) {
  if (count == 0) return E_INVALIDARG;
  if (scrollRange_.width <= 0 && scrollRange_.height <= 0) return E_FAIL;
  const std::int32_t type = scrollRange_.height > 0 ? EVENT::VSCROLL : EVENT::HSCROLL;
  return SendScroll(type, count > 0 ? down : up, count);
}

HLVRESULT View::ScrollLine(int count) {
  return ScrollSteps(count, SCROLL_REQUEST::LINE_DOWN, SCROLL_REQUEST::LINE_UP);
}

HLVRESULT View::ScrollPage(int count) {
  return ScrollSteps(count, SCROLL_REQUEST::PAGE_DOWN, SCROLL_REQUEST::PAGE_UP);
}

}  // namespace UI
}  // namespace Helvar
