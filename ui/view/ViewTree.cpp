// The tree: children in layers, hosts, hit tests and tear-down. Every walk
// that calls out to code which may change the tree works on a list taken
// out of the live one, so no iterator is ever used after a change.
#include <algorithm>

#include "helvar/ui/View.h"
#include "ui/canvas/UiThread.h"
#include "ui/view/HitTest.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {

bool View::IsAncestorOrSelf(const View* view) const {
  for (const View* node = this; node; node = node->parent_)
    if (node == view) return true;
  return false;
}

void View::Orphan(View* child) {
  child->SetHost(nullptr);
  View* parent = child->parent_;
  child->parent_ = nullptr;
  if (parent) parent->Release();
  child->Release();
}

HLVRESULT View::AddView(View* child, int layer) {
  HLV_ASSERT_UI_THREAD();
  // A view below itself would make every walk of the tree endless.
  if (!child || IsAncestorOrSelf(child)) return E_INVALIDARG;
  Hold<View> self(this);
  // The old parent's release may be the child's last reference.
  Hold<View> moving(child);
  if (child->parent_) child->parent_->RemoveView(child);
  if (View* stale = child->parent_) {  // a parent that did not list it
    child->parent_ = nullptr;
    stale->Release();
  }
  child->SetHost(host_);
  child->parent_ = this;
  AddRef();
  if (IsVisible()) child->Invalidate();
  children_[layer].push_back(child);
  child->AddRef();
  return S_OK;
}

HLVRESULT View::RemoveView(View* child) {
  if (!child) return E_INVALIDARG;
  for (auto& entry : children_) {
    std::vector<View*>& list = entry.second;
    const auto found = std::find(list.begin(), list.end(), child);
    if (found == list.end()) continue;
    Hold<View> self(this);
    list.erase(found);
    if (IsVisible()) child->Invalidate();
    Orphan(child);
    return S_OK;
  }
  return E_FAIL;
}

HLVRESULT View::ClearView() {
  Hold<View> self(this);
  std::map<std::int32_t, std::vector<View*>> layers;
  layers.swap(children_);
  for (const auto& entry : layers)
    for (View* child : entry.second) Orphan(child);
  return Invalidate();
}

View* View::GetView(unsigned index, int layer) const {
  const auto found = children_.find(layer);
  if (found == children_.end() || index >= found->second.size()) return nullptr;
  return found->second[index];
}

unsigned View::GetViewCount(int layer) const {
  const auto found = children_.find(layer);
  return found == children_.end() ? 0u : static_cast<unsigned>(found->second.size());
}

bool View::ExistView(const View* view) const {
  if (!view || view == this) return true;
  for (const auto& entry : children_)
    for (const View* child : entry.second)
      if (child->ExistView(view)) return true;
  return false;
}

View* View::FindView(const Point& point, unsigned depth, bool visibleOnly) const {
  if (visibleOnly && !IsVisible()) return nullptr;
  return FindViewLocal(Point{point.x + visualRect_.x, point.y + visualRect_.y}, depth, visibleOnly);
}

View* View::FindViewLocal(const Point& point, unsigned depth, bool visibleOnly) const {
  if (visibleOnly && !IsShown()) return nullptr;
  if (!ContainsWithEdges(visualRect_, point)) return nullptr;
  View* self = const_cast<View*>(this);
  if (depth == 0) return self;
  const Point local{point.x - visualRect_.x, point.y - visualRect_.y};
  for (auto layer = children_.rbegin(); layer != children_.rend(); ++layer)
    for (auto child = layer->second.rbegin(); child != layer->second.rend(); ++child)
      if (View* found = (*child)->FindViewLocal(local, depth - 1, visibleOnly)) return found;
  return self;
}

HLVRESULT View::SetHost(IViewHost* host) {
  IViewHost* old = host_;
  host_ = host;
  if (host_) host_->AddRef();
  for (const auto& entry : children_)
    for (View* child : entry.second) child->SetHost(host);
  // Last: while the subtree still holds the old host, no child's release of
  // it can be the one that frees it in the middle of the walk.
  if (old) old->Release();
  return S_OK;
}

HLVRESULT View::Destroy() {
  Hold<View> self(this);
  Invalidate();  // the area it covered, visible or not; E_FAIL unhosted
  DoDestroy();
  return S_OK;
}

HLVRESULT View::DoDestroy() {
  HLV_ASSERT_UI_THREAD();
  // The parent's release below may be the last but this one.
  Hold<View> self(this);
  if (parent_) parent_->RemoveView(this);
  // Handlers heard during the tear-down may add children again: repeat
  // until none is left.
  while (!children_.empty()) {
    std::map<std::int32_t, std::vector<View*>> layers;
    layers.swap(children_);
    for (const auto& entry : layers) {
      for (View* child : entry.second) {
        if (View* parent = child->parent_) {
          child->parent_ = nullptr;
          parent->Release();
        }
        child->DoDestroy();  // consumes the reference the layer held
      }
    }
  }
  Cleanup();
  Release();
  return S_OK;
}

void View::Cleanup() {
  if (View* parent = parent_) {
    parent_ = nullptr;
    parent->Release();
  }
  if (IViewHost* host = host_) {
    host_ = nullptr;
    host->Release();
  }
  Event destroyed(VIEW_EVENT::DESTROY, 40);
  Dispatch(destroyed);
  std::map<std::int32_t, std::vector<Binding>> bindings;
  bindings.swap(bindings_);
  for (const auto& entry : bindings)
    for (const Binding& binding : entry.second) binding.handler->Release();
  SetEventHandler(nullptr);
}

}  // namespace UI
}  // namespace Helvar
