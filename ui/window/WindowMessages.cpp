// A window's messages: the routing through its message handler, its own
// handling, the paint, the drag, and the hover and focus views.
#include <wx/app.h>
#include <wx/utils.h>

#include "helvar/ui/Canvas.h"
#include "helvar/ui/RenderEngine.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "platform/window/Input.h"
#include "ui/window/MessageNumbers.h"
#include "ui/window/ScaledSize.h"
#include "ui/kernels/Stretch.h"
#include "ui/window/WindowImpl.h"

namespace Helvar {
namespace UI {

namespace {

int LowSigned(LPARAM l) { return static_cast<std::int16_t>(static_cast<std::uintptr_t>(l) & 0xFFFF); }
int HighSigned(LPARAM l) { return static_cast<std::int16_t>((static_cast<std::uintptr_t>(l) >> 16) & 0xFFFF); }

// Where the drag key was last seen up; a drag starts once the pointer
// leaves it with the key down.
Rect g_dragBox{0, 0, 10, 10};

bool OutsideBox(const Rect& box, int x, int y) {
  return x < box.x || x - box.x > box.width || y < box.y || y - box.y > box.height;
}

bool IsMouse(UINT message) {
  return (message >= wm::kMouseMove && message <= wm::kMouseLast) ||
         (message >= wm::kMouseEntered && message <= wm::kMouseLeft);
}

Point MouseScreenPosition() {
  // A console host (tests of 3D windows) has no pointer to ask.
  const wxAppConsole* app = wxAppConsole::GetInstance();
  if (!app || !app->IsGUI()) return Point{0, 0};
  const wxPoint at = wxGetMousePosition();
  return Point{at.x, at.y};
}

// The visual position of the content view: where its origin lies in the
// window.
Point VisualOrigin(const View& view) {
  const Rect& visual = view.GetVisualRect();
  return Point{visual.x, visual.y};
}

// At least size.width x size.height pixels in the canvas that keeps the
// scaled picture; null when memory runs out. A scale animation asks for a
// new size every frame: the pixels are only replaced when a larger picture
// than ever before is needed.
std::uint32_t* ScaleBuffer(Canvas& canvas, const Size& size) {
  const Bitmap& held = canvas.GetBitmap();
  const std::int64_t wanted = std::int64_t{size.width} * size.height;
  if (held.IsOk() && std::int64_t{held.GetWidth()} * held.GetHeight() >= wanted) return held.GetPixels();
  if (Failed(canvas.SetSize(size))) return nullptr;
  return canvas.GetBitmap().GetPixels();
}

}  // namespace

HLVRESULT Window::ProcessMessage(UINT message, WPARAM w, LPARAM l) {
  if (message < wm::kPrivateFirst && messageHandler_) {
    IMessageHandler* handler = messageHandler_;
    handler->AddRef();
    const HLVRESULT result = handler->HandleMessage(message, w, l);
    handler->Release();
    return result;
  }
  return HandleMessage(message, w, l);
}

HLVRESULT Window::DefaultProc(UINT message, WPARAM w, LPARAM l) {
  if (!impl_) return 0;
  return static_cast<HLVRESULT>(impl_->DefaultProc(message, w, l));
}

HLVRESULT Window::HandleMessage(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case wm::kClose:
      // The queue's reference; every holder's reference stays valid.
      AddRef();
      Destroy();
      return 0;
    case wm::kDestroy:
    case wm::kSetFocus:
      return 0;
    case wm::kSize:
      if (contentView_)
        contentView_->SetRect(Rect{0, 0, static_cast<std::int32_t>(l & 0xFFFF),
                                   static_cast<std::int32_t>((static_cast<std::uintptr_t>(l) >> 16) & 0xFFFF)});
      return DefaultProc(message, w, l);
    case wm::kKillFocus:
      FocusView(nullptr);
      if (IsDragging()) StopDrag();
      return 0;
    case wm::kPaint:
      return Paint();
    case wm::kShowWindow:
      return w != 0 ? Paint() : 0;
    case wm::kContextMenu: {
      if (!contentView_) return 0;
      const Point point{LowSigned(l), HighSigned(l)};
      View* view = contentView_->FindView(point, 0xFFFFFFFFu, true);
      if (!view) return 0;
      ContextMenuEvent event(view, point);
      return view->ProcessEvent(event);
    }
    case wm::kCaptureChanged:
      if (IsDragging()) StopDrag();
      return 0;
    case UPDATE_WINDOW_MESSAGE:
      UpdateImplWindow();
      return 0;
    default:
      break;
  }
  if (IsMouse(message)) return HandleMouse(message, w, l);
  if (message >= wm::kKeyFirst && message <= wm::kKeyLast && focusView_) {
    KeyEvent event(static_cast<std::int32_t>(message), static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(l));
    if (focusView_->ProcessEvent(event) == 0) return 0;
  }
  return DefaultProc(message, w, l);
}

HLVRESULT Window::HandleMouse(UINT message, WPARAM w, LPARAM l) {
  HandleDrag(message, w, l);
  if (View* content = contentView_) {
    const Point origin = VisualOrigin(*content);
    const Point point{LowSigned(l) - origin.x, HighSigned(l) - origin.y};
    if (message == wm::kMouseLeft) {
      EnterView(nullptr, point);
    } else if (message != wm::kMouseEntered) {
      MouseEvent event(static_cast<std::int32_t>(message), content, point,
                       static_cast<std::int16_t>((w >> 16) & 0xFFFF), static_cast<std::uint16_t>(w & 0xFFFF));
      content->AddRef();
      content->ProcessEvent(event);
      content->Release();
    }
  }
  return DefaultProc(message, w, l);
}

void Window::HandleDrag(UINT message, WPARAM w, LPARAM l) {
  if (dragKey_ != 0) {
    if (message == wm::kMouseMove) {
      const int x = LowSigned(l);
      const int y = HighSigned(l);
      if ((w & dragKey_) == 0) {
        if (!DRAGGING) {
          g_dragBox.x = x - 5;
          g_dragBox.y = y - 5;
        } else {
          StopDrag();
        }
      } else if (!DRAGGING && OutsideBox(g_dragBox, x, y)) {
        StartDrag();
      }
    } else if (message == wm::kMouseLeft && !DRAGGING && hlv::platform::IsKeyDown(dragKey_)) {
      StartDrag();
    }
  }
  // A window whose owner started the drag itself follows too; it has no
  // drag key and ends the drag with StopDrag.
  if (message == wm::kMouseMove && DRAGGING == this) {
    const Point mouse = MouseScreenPosition();
    SetPosition(Point{mouse.x - DRAG_POS.x, mouse.y - DRAG_POS.y});
  }
}

HLVRESULT Window::StartDrag() {
  if (Failed(CaptureMouse())) return E_FAIL;
  if (DRAGGING != this) ProcessMessage(DRAG_START_MESSAGE, 0, 0);
  DRAGGING = this;
  const Point mouse = MouseScreenPosition();
  DRAG_POS = Point{mouse.x - position_.x, mouse.y - position_.y};
  return S_OK;
}

HLVRESULT Window::StopDrag() {
  if (DRAGGING) ProcessMessage(DRAG_STOP_MESSAGE, 0, 0);
  DRAGGING = nullptr;
  return ReleaseMouse();
}

HLVRESULT Window::EnterView(View* view, const Point& point) {
  if (hoverView_ == view) return S_OK;
  if (View* old = hoverView_) {
    hoverView_ = nullptr;
    MouseEvent left(wm::kMouseLeft, old, Point{-1, -1});
    old->ProcessEvent(left);
    old->Release();
  }
  if (view) {
    view->AddRef();
    hoverView_ = view;
    MouseEvent entered(wm::kMouseEntered, view, point);
    view->ProcessEvent(entered);
  }
  return S_OK;
}

HLVRESULT Window::FocusView(View* view) {
  if (focusView_ == view) return S_OK;
  View* old = focusView_;
  if (old) {
    FocusEvent lost(wm::kKillFocus, old, view);
    old->ProcessEvent(lost);
  }
  if (view) view->AddRef();
  focusView_ = view;
  if (view) {
    FocusEvent gained(wm::kSetFocus, view, old);
    view->ProcessEvent(gained);
  }
  if (old) old->Release();
  return S_OK;
}

HLVRESULT Window::Paint() {
  if (impl_) impl_->ValidateRect();
  View* content = contentView_;
  if (!content || !content->IsShown() || dirtyRect_.IsEmpty()) return 0;
  PaintEvent event(content, canvas_, dirtyRect_, 255, true);
  dirtyRect_ = Rect{0, 0, 0, 0};
  canvas_->SetOffset(VisualOrigin(*content));
  canvas_->SetClip(Rect{0, 0, 0, 0});
  // A view may draw into pixels of its own; the window's stay the canvas's.
  const Bitmap kept = canvas_->GetBitmap();
  content->AddRef();
  content->ProcessEvent(event);
  content->Release();
  canvas_->SetBitmap(kept);
  if (impl_) {
    pendingUpdate_ = UPDATE_ALL;
    return UpdateImplWindow() ? 0 : E_FAIL;
  }
  RenderEngine* engine = RenderEngine::GetInstance();
  if (!context_ || !engine) return E_FAIL;
  Size size;
  const std::uint32_t* pixels = canvas_->GetBuffer(size);
  if (!pixels) return E_FAIL;
  return engine->UpdateObject(context_, pixels, static_cast<std::uint32_t>(size.width),
                              static_cast<std::uint32_t>(size.height), true)
             ? 0
             : E_FAIL;
}

bool Window::UpdateImplWindow() {
  if (pendingUpdate_ == 0) return true;
  if (!impl_) return false;
  const bool moveOnly = pendingUpdate_ == UPDATE_POSITION;
  pendingUpdate_ = 0;
  const Point at = screenPosition_;
  Size scaled;
  if (!ScaledSize(size_, scale_.x, scale_.y, scaled)) {
    // No picture at this scale: a transparent pixel keeps the window in
    // place without ever pushing an impossible size.
    std::uint32_t* pixel = ScaleBuffer(*scaleCanvas_, Size{1, 1});
    if (!pixel) return false;
    pixel[0] = 0;
    impl_->UpdateLayered(hlv::platform::PixelView{pixel, 1, 1, 4}, at.x + size_.width / 2, at.y + size_.height / 2,
                         alpha_);
    return true;
  }
  if (scaled == size_) {
    if (moveOnly) {
      impl_->MoveLayered(at.x, at.y);
      return true;
    }
    return impl_->UpdateLayered(canvas_, at.x, at.y, size_.width, size_.height, alpha_);
  }
  std::uint32_t* pixels = ScaleBuffer(*scaleCanvas_, scaled);
  const Bitmap& source = canvas_->GetBitmap();
  if (!pixels || !source.IsOk()) return false;
  StretchNearest(PixelPlane{pixels, scaled.width, scaled.height}, Rect{0, 0, scaled.width, scaled.height},
                 PixelPlane{source.GetPixels(), source.GetWidth(), source.GetHeight()},
                 Rect{0, 0, size_.width, size_.height});
  return impl_->UpdateLayered(hlv::platform::PixelView{pixels, scaled.width, scaled.height, scaled.width * 4},
                              at.x + (size_.width - scaled.width) / 2, at.y + (size_.height - scaled.height) / 2,
                              alpha_);
}

}  // namespace UI
}  // namespace Helvar
