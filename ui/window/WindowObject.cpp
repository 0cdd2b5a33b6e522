/*
 * Builds windows in two steps. NewWindow creates the component and fills in its state, but gives
 * it no presentation yet. CreateInstance then settles that, either by joining the parent's tree or
 * by setting up a top-level 2D window. Both return null on failure, after giving up what they had
 * made.
 */
#include "ui/window/WindowObject.h"

#include <algorithm>

#include "core/components/ComponentManager.h"
#include "helvar/Identifiers.h"
#include "helvar/ui/Canvas.h"

namespace Helvar {
namespace UI {

const OBJECT_INFO Window::STATIC_OBJECT_INFO = {CORE_OBJECT_SDK, HLV_ID_CWindow, HLV_ID_OWindow, {1, 0, 0, 0},
                                                L"Window", L"Helvar Window Component", nullptr};

HLVRESULT Window::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IUnknown*>(this)}, {HLV_ID_IWindow, this}});
}

Window* NewWindow(const Point& position, const Size& size, const wchar_t* name, MODULE* module) {
  void* out = nullptr;
  if (Failed(WindowObject::Create(module, nullptr, HLV_ID_IWindow, &out))) return nullptr;
  auto* window = static_cast<Window*>(out);
  window->position_ = position;
  // A side below 1 is raised to 1: a size of 0 by -5 gives a 1x1 window.
  window->size_ = Size{std::max(size.width, 1), std::max(size.height, 1)};
  window->dirtyRect_ = Rect{0, 0, window->size_.width, window->size_.height};
  window->name_ = name ? name : L"";
  window->CalculatePosition();
  if (!window->canvas_ || !window->scaleCanvas_ || Failed(window->canvas_->SetSize(window->size_))) {
    window->Release();
    return nullptr;
  }
  return window;
}

Window* Window::CreateInstance(Window* parent, const Point& position, const Size& size, const wchar_t* name,
                               MODULE* module) {
  Window* window = NewWindow(position, size, name, module);
  if (!window) return nullptr;
  const HLVRESULT result = parent ? window->SetParent(parent) : (window->Initial(false) ? S_OK : E_FAIL);
  if (Failed(result)) {
    // Destroy rather than Release, since SetParent may have linked the window into the tree before
    // it failed.
    window->Destroy();
    return nullptr;
  }
  return window;
}

}  // namespace UI
}  // namespace Helvar

HLV_BUILTIN_COMPONENT(WINDOW, Helvar::UI::WindowFactory);
