// The window tree, the render ring of 3D windows, the switch between the
// two presentations and the late destruction.
#include <wx/app.h>
#include <wx/event.h>

#include <climits>

#include "helvar/IDropTarget.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/RenderEngine.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "ui/dnd/DropTargetAdapter.h"
#include "ui/window/MessageNumbers.h"
#include "ui/window/WindowImpl.h"

namespace Helvar {
namespace UI {

Window* Window::DRAGGING = nullptr;
Point Window::DRAG_POS = {0, 0};
wxVector<Window*> Window::DESTROYING;

namespace {

std::uint32_t Gray(std::uint8_t alpha) { return 0x01010101u * alpha; }

// The field is cleared before the release, which may reach back into the
// window.
template <class Held>
void ReleaseField(Held*& field) {
  if (Held* held = field) {
    field = nullptr;
    held->Release();
  }
}

}  // namespace

void Window::InsertRenderNode(Window* anchor) {
  if (!anchor || anchor == this) return;
  if (anchor->renderOrder_ > renderOrder_) {
    Window* at = anchor->lower_;
    while (at != anchor && at->renderOrder_ > renderOrder_) at = at->lower_;
    lower_ = at;
    upper_ = at->upper_;
  } else {
    Window* at = anchor->upper_;
    while (at != anchor && at->renderOrder_ <= renderOrder_ && at->orderZ_ != INT_MIN) at = at->upper_;
    upper_ = at;
    lower_ = at->lower_;
  }
  upper_->lower_ = this;
  lower_->upper_ = this;
}

void Window::RemoveRenderNode() {
  upper_->lower_ = lower_;
  lower_->upper_ = upper_;
  upper_ = this;
  lower_ = this;
}

void Window::ReinsertRenderNode() {
  Window* anchor = upper_;
  if (anchor == this) return;
  RemoveRenderNode();
  InsertRenderNode(anchor);
}

bool Window::IsAncestorOrSelf(const Window* window) const {
  for (; window; window = window->parent_)
    if (window == this) return true;
  return false;
}

void Window::UnlinkFromParent() {
  if (parent_ && parent_->child_ == this) parent_->child_ = next_;
  if (prev_) prev_->next_ = next_;
  if (next_) next_->prev_ = prev_;
  prev_ = nullptr;
  next_ = nullptr;
  parent_ = nullptr;
}

void Window::LinkToParent(Window* parent) {
  parent_ = parent;
  next_ = parent->child_;
  if (next_) next_->prev_ = this;
  prev_ = nullptr;
  parent->child_ = this;
}

HLVRESULT Window::SetParent(Window* parent) {
  if (parent == parent_) return S_OK;
  // A window under itself would make every walk of the tree endless.
  if (IsAncestorOrSelf(parent)) return E_INVALIDARG;
  Window* old = parent_;
  UnlinkFromParent();
  if (old)
    old->Release();
  else
    AddRef();  // the tree's reference
  if (parent) {
    LinkToParent(parent);
    parent->AddRef();
  }
  parentOffset_ = parent ? parent->parentOffset_ : Point{0, 0};
  CalculatePosition();
  const bool render3D = parent && parent->context_;
  HLVRESULT result = S_OK;
  if (render3D && context_) {
    // Already a render object.
  } else if (!render3D && impl_) {
    delete context_;
    context_ = nullptr;
    contextVisible_ = false;
  } else {
    result = ChangeMode(render3D, true);
  }
  if (!parent) Release();  // the tree lets go of a window it no longer holds
  return result;
}

HLVRESULT Window::EnableRenderMode(bool render3D, bool keepExisting) {
  if (render3D && context_ && keepExisting) return S_OK;
  if (!render3D && impl_) {
    delete context_;
    context_ = nullptr;
    contextVisible_ = false;
    return S_OK;
  }
  return ChangeMode(render3D, keepExisting);
}

HLVRESULT Window::ChangeMode(bool render3D, bool keepExisting) {
  RemoveRenderNode();
  if (!Initial(render3D)) return E_FAIL;
  if (render3D && parent_) InsertRenderNode(parent_);
  parentOffset_ = parent_ ? parent_->parentOffset_ : Point{0, 0};
  CalculatePosition();
  for (Window* child = child_; child; child = child->next_) child->EnableRenderMode(render3D, keepExisting);
  Invalidate();
  return S_OK;
}

bool Window::Initial(bool render3D) {
  CalculatePosition();
  if (Failed(canvas_->SetSize(size_))) return false;
  return render3D ? InitialContext() : InitialImpl(context_ != nullptr, contextVisible_);
}

bool Window::InitialImpl(bool hadObject, bool objectVisible) {
  if (!impl_) {
    // Made at its own size: a toolkit window made without one first asks the
    // desktop for its work area, a round trip or more per window.
    WindowImpl* impl =
        new (std::nothrow) WindowImpl(nullptr, name_, wxDefaultPosition, wxSize(size_.width, size_.height));
    if (!impl) return false;
    impl_ = impl;
    if (transparent_) impl->SetClickThrough(true);
    if (overlap_) impl->SetToolWindow(false);
    impl->SetOrderZ(orderZ_);
    impl->Enable(enabled_);
    impl->SetWindow(this);
    if (dropTarget_) impl->SetDropTarget(CreateDropAdapter(impl, dropTarget_));
    pendingUpdate_ = UPDATE_ALL;
    UpdateImplWindow();
    if (hadObject && objectVisible) impl->Show(true);
  }
  delete context_;
  context_ = nullptr;
  contextVisible_ = false;
  return true;
}

bool Window::InitialContext() {
  RenderEngine* engine = RenderEngine::GetInstance();
  if (!engine) return false;
  RenderObject* object = engine->CreateObject(static_cast<std::uint32_t>(size_.width),
                                              static_cast<std::uint32_t>(size_.height));
  if (!object) return false;
  engine->SetObjectPosition(object, Vector{position3D_.x, position3D_.y, position3D_.z});
  engine->SetObjectRotation(object, rotate_);
  engine->SetObjectScale(object, scale_);
  if (context_) {
    engine->ShowObject(object, contextVisible_);
    engine->SetObjectColor(object, Gray(alpha_));
    delete context_;
  } else if (impl_) {
    engine->SetObjectColor(object, Gray(alpha_));
    contextVisible_ = impl_->IsShown();
    engine->ShowObject(object, contextVisible_);
    DestroyImpl();
  }
  context_ = object;
  return true;
}

bool Window::ReplaceContext() {
  RenderEngine* engine = RenderEngine::GetInstance();
  if (!engine) return false;
  RenderObject* object = engine->CreateObject(static_cast<std::uint32_t>(size_.width),
                                              static_cast<std::uint32_t>(size_.height));
  if (!object) return false;
  engine->SetObjectTransform(object, contextVisible_, Gray(alpha_), Vector{position3D_.x, position3D_.y, position3D_.z},
                             rotate_, scale_);
  delete context_;
  context_ = object;
  return true;
}

void Window::DestroyImpl() {
  WindowImpl* impl = impl_;
  if (!impl) return;
  impl_ = nullptr;
  impl->ClearOwner();
  // The adapter's reference on the drop target goes with the window object.
  impl->SetDropTarget(nullptr);
  if (impl->HasCapture()) impl->ReleaseMouse();
  // The toolkit window goes after its modal loop (if one runs) returned.
  impl->DestroyWhenIdle();
  impl->SetWindow(nullptr);
}

HLVRESULT Window::Destroy() {
  if (destroyed_) return static_cast<HLVRESULT>(Release());
  destroyed_ = true;
  ProcessMessage(wm::kDestroy, 0, 0);
  MarkDestroyed();
  // A console host (tests of 3D windows) has a console application object:
  // wxTheApp would cast it to the GUI class.
  wxAppConsole* app = wxAppConsole::GetInstance();
  if (DESTROYING.empty() && app) app->WakeUpIdle();
  AddRef();
  DESTROYING.push_back(this);
  return static_cast<HLVRESULT>(Release());
}

void Window::MarkDestroyed() {
  for (Window* child = child_; child; child = child->next_) {
    if (!child->destroyed_) {
      child->destroyed_ = true;
      child->ProcessMessage(wm::kDestroy, 0, 0);
    }
    child->MarkDestroyed();
  }
}

void Window::DoDestroy(Window* window) {
  while (Window* child = window->child_) {
    child->UnlinkFromParent();
    window->Release();  // the child's reference on its parent
    DoDestroy(child);
  }
  if (View* view = window->contentView_) {
    window->contentView_ = nullptr;
    view->DoDestroy();
  }
  window->Cleanup();
  window->Release();  // the tree's reference
}

void Window::HandleIdle(wxIdleEvent& event) {
  while (!DESTROYING.empty()) {
    wxVector<Window*> batch;
    batch.swap(DESTROYING);
    for (Window* window : batch) {
      if (Window* parent = window->parent_) {
        window->UnlinkFromParent();
        parent->Release();
        window->Release();  // the tree's reference
      }
      while (Window* child = window->child_) {
        child->UnlinkFromParent();
        window->Release();
        DoDestroy(child);
      }
      if (View* view = window->contentView_) {
        window->contentView_ = nullptr;
        view->DoDestroy();
      }
      window->Cleanup();
      window->Release();
    }
  }
  event.Skip();
}

void Window::Cleanup() {
  RemoveRenderNode();
  if (DRAGGING == this) {
    // A later window at this address must not inherit the drag.
    DRAGGING = nullptr;
    ReleaseMouse();
  }
  if (parent_) {
    Window* parent = parent_;
    UnlinkFromParent();
    parent->Release();
  }
  ReleaseField(messageHandler_);
  ReleaseField(focusView_);
  ReleaseField(hoverView_);
  ReleaseField(contentView_);
  DestroyImpl();
  ReleaseField(dropTarget_);
  delete context_;
  context_ = nullptr;
  contextVisible_ = false;
}

}  // namespace UI
}  // namespace Helvar
