// Event dispatch (bindings, own handler, default behaviour), the paint walk
// and mouse routing. Handlers run arbitrary code: they may unbind, add,
// remove or destroy views, including the one dispatching. So the walks
// hold a reference on this view and on every entry they are about to call,
// work on snapshots and skip entries removed in the meantime.
#include <iterator>

#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "ui/canvas/UiThread.h"
#include "ui/view/HitTest.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

bool IsButtonDown(std::int32_t type) {
  return type == VIEW_EVENT::LBUTTON_DOWN || type == VIEW_EVENT::RBUTTON_DOWN ||
         type == VIEW_EVENT::MBUTTON_DOWN || type == VIEW_EVENT::XBUTTON_DOWN;
}

// Events that concern the receiving view only: the tree does not route them.
bool IsHoverNotice(std::int32_t type) { return type == VIEW_EVENT::MOUSE_ENTER || type == EVENT::MOUSE_LEAVE; }

}  // namespace

HLVRESULT View::BindEvent(IEventHandler* handler, std::int32_t type) {
  if (!handler) return E_INVALIDARG;
  handler->AddRef();
  bindings_[type].push_back(Binding{handler, nextSerial_++});
  return S_OK;
}

HLVRESULT View::UnbindEvent(IEventHandler* handler, std::int32_t type) {
  if (!handler) return E_INVALIDARG;
  const auto found = bindings_.find(type);
  if (found == bindings_.end()) return E_FAIL;
  std::vector<Binding>& list = found->second;
  for (auto entry = list.begin(); entry != list.end(); ++entry) {
    if (entry->handler != handler) continue;
    list.erase(entry);  // an emptied list stays
    handler->Release();
    return S_OK;
  }
  return E_FAIL;
}

bool View::IsBound(std::int32_t type, std::uint64_t serial) const {
  const auto found = bindings_.find(type);
  if (found == bindings_.end()) return false;
  for (const Binding& binding : found->second)
    if (binding.serial == serial) return true;
  return false;
}

bool View::CallBindings(std::int32_t type, Event& event) {
  const auto found = bindings_.find(type);
  if (found == bindings_.end() || found->second.empty()) return false;
  struct Pending {
    Hold<IEventHandler> handler;
    std::uint64_t serial;
  };
  std::vector<Pending> snapshot;
  snapshot.reserve(found->second.size());
  for (const Binding& binding : found->second)
    snapshot.push_back(Pending{Hold<IEventHandler>(binding.handler), binding.serial});
  for (const Pending& pending : snapshot) {
    if (!IsBound(type, pending.serial)) continue;  // unbound by an earlier handler
    if (pending.handler.Get()->HandleEvent(event) == 0) return true;
  }
  return false;
}

HLVRESULT View::ProcessEvent(Event& event) {
  HLV_ASSERT_UI_THREAD();
  Hold<View> self(this);
  return Dispatch(event);
}

// No reference is taken on this view here: the destructor dispatches the
// destroy event through it when the count is already gone.
HLVRESULT View::Dispatch(Event& event) {
  if (event.type >= EVENT::NOTIFICATIONS) return HandleEvent(event);
  if (CallBindings(event.type, event)) return S_OK;
  if (event.type != -1 && CallBindings(-1, event)) return S_OK;
  if (handler_) {
    Hold<IEventHandler> handler(handler_);
    return handler.Get()->HandleEvent(event);
  }
  return HandleEvent(event);
}

HLVRESULT View::HandleEvent(Event& event) {
  switch (event.type) {
    case VIEW_EVENT::SET_FOCUS:
    case VIEW_EVENT::KILL_FOCUS:
      return S_OK;
    case EVENT::CONTEXT_MENU:
    case EVENT::COMMAND:
      // Climbs unchanged until a handler takes it.
      return parent_ ? parent_->ProcessEvent(event) : S_OK;
    case VIEW_EVENT::PAINT:
      // A record too short to carry the paint payload has no canvas.
      return event.size >= sizeof(PaintEvent) ? Paint(static_cast<PaintEvent&>(event)) : E_FAIL;
    default:
      break;
  }
  if (IsMouseEvent(event.type) && event.size >= sizeof(MouseEvent))
    return RouteMouse(static_cast<MouseEvent&>(event));
  return S_FALSE;
}

bool View::FilterEvent(const View& child, Event& event) {
  const Rect& visual = child.visualRect_;
  if (event.type == VIEW_EVENT::PAINT) {
    auto& paint = static_cast<PaintEvent&>(event);
    if (!child.IsShown()) return false;
    const Rect clipped = Intersect(paint.rect, visual);
    if (clipped.width < 1 || clipped.height < 1) return false;
    paint.rect = Rect{clipped.x - visual.x, clipped.y - visual.y, clipped.width, clipped.height};
    if (Canvas* canvas = paint.GetCanvas()) canvas->Offset(Point{visual.x, visual.y});
    return true;
  }
  if (IsMouseEvent(event.type)) {
    auto& mouse = static_cast<MouseEvent&>(event);
    if ((child.flags_ & SHOWN) == 0 || (child.flags_ & ENABLED) == 0) return false;
    const Point point = mouse.GetPoint();
    if (!IsHoverNotice(event.type) && !ContainsWithEdges(visual, point)) return false;
    mouse.SetPoint(Point{point.x - visual.x, point.y - visual.y});
    return true;
  }
  return true;
}

HLVRESULT View::Paint(PaintEvent& event) {
  Canvas* canvas = event.GetCanvas();
  if (!canvas) return E_FAIL;
  if (!IsShown()) return S_FALSE;
  Hold<View> self(this);
  const auto alpha = static_cast<std::uint8_t>(event.alpha * alpha_ / 255);
  canvas->SetBackgroundColor(background_);
  canvas->SetForegroundColor(0);
  if (event.erase || (background_.alpha == 255 && alpha == 255)) {
    canvas->Fill(event.rect, alpha);
  } else {
    if (alpha == 0) return S_OK;
    if (background_.alpha != 0) canvas->Draw(event.rect, alpha);
  }
  if (alpha == 0) return S_OK;
  if (drawable_.IsOk()) {
    if (event.erase && background_.alpha == 0)
      canvas->Fill(drawable_, Point{0, 0}, event.rect, alpha);
    else
      canvas->Draw(drawable_, Point{0, 0}, event.rect, alpha);
  }
  if (children_.empty()) return S_OK;

  const Rect rect = event.rect;
  const std::uint8_t callerAlpha = event.alpha;
  const bool callerErase = event.erase;
  Point offset{};
  canvas->GetOffset(offset);
  // Only children that meet the dirty rectangle are visited; later ones
  // cover earlier ones (layers ascending, insertion order).
  std::vector<Hold<View>> painted;
  for (const auto& entry : children_)
    for (View* child : entry.second)
      if (child->IsShown() && !Intersect(rect, child->visualRect_).IsEmpty()) painted.emplace_back(child);
  for (const Hold<View>& hold : painted) {
    View* child = hold.Get();
    if (child->parent_ != this) continue;  // removed by an earlier handler
    event.rect = rect;
    event.alpha = alpha;
    event.erase = false;
    canvas->SetOffset(offset);
    if (!FilterEvent(*child, event)) continue;
    event.SetView(child);
    child->ProcessEvent(event);
  }
  canvas->SetOffset(offset);
  event.SetCanvas(canvas);
  event.rect = rect;
  event.alpha = callerAlpha;
  event.erase = callerErase;
  event.SetView(this);
  return S_OK;
}

HLVRESULT View::RouteMouse(MouseEvent& event) {
  if (IsHoverNotice(event.type)) return S_OK;
  Hold<View> self(this);
  const Point point = event.GetPoint();
  // Layers from the highest down, looked up afresh after every call; in
  // each, only the last-added child under the point is asked.
  bool more = !children_.empty();
  std::int32_t layer = more ? children_.rbegin()->first : 0;
  while (more) {
    View* target = nullptr;
    const auto found = children_.find(layer);
    if (found != children_.end()) {
      for (auto child = found->second.rbegin(); child != found->second.rend() && !target; ++child)
        if (FilterEvent(**child, event)) target = *child;
    }
    if (target) {
      Hold<View> hold(target);
      event.SetView(target);
      const HLVRESULT result = target->ProcessEvent(event);
      event.SetPoint(point);
      event.SetView(this);
      if (result == S_OK) return S_OK;
    }
    const auto next = children_.lower_bound(layer);
    more = next != children_.begin();
    if (more) layer = std::prev(next)->first;
  }
  if (host_) {
    if (event.type == VIEW_EVENT::MOUSE_MOVE)
      host_->EnterView(this, point);
    else if (IsButtonDown(event.type))
      host_->FocusView(this);
  }
  return S_OK;
}

}  // namespace UI
}  // namespace Helvar
