/*
 * Ties together the window, view and animator behind a pop-up: the constructor makes the view the
 * window's content and routes its events here, and Play feeds the animator. DestroyWindow and the
 * destructor share these fields through Take, so whichever runs first empties them and the other
 * skips what is gone.
 */
#include "helvar/ui/PopupBase.h"

#include "helvar/Identifiers.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"

namespace Helvar {
namespace UI {
namespace {

// The field's value, the field cleared: whoever takes it gives it up.
template <class T>
T* Take(T*& field) {
  T* held = field;
  field = nullptr;
  return held;
}

}  // namespace

PopupBase::PopupBase(Window* parent, const Size& size, const wchar_t* windowName, const wchar_t* viewName)
    : window_(Window::CreateInstance(parent, Point{0, 0}, size, windowName, &HLV_MODULE)),
      view_(View::CreateInstance(Rect{0, 0, 0, 0}, viewName, -1, nullptr, &HLV_MODULE)),
      animator_(Animator::CreateInstance(this, &HLV_MODULE)) {
  if (!window_) return;
  window_->SetContentView(view_, true);
  if (view_) view_->SetEventHandler(this);
}

PopupBase::~PopupBase() {
  if (Animator* animator = Take(animator_)) animator->Destroy();
  if (View* view = Take(view_)) view->Release();
  if (Window* window = Take(window_)) window->Release();
}

HLVRESULT PopupBase::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out,
                     {{HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)},
                      {HLV_ID_IAnimateListener, static_cast<IAnimateListener*>(this)},
                      {HLV_ID_IUnknown, static_cast<UnknownImpl*>(this)}});
}

void PopupBase::DestroyWindow() {
  // The field is already null when Destroy runs, so a call that comes back here meanwhile finds
  // nothing to destroy twice.
  if (Window* window = Take(window_)) window->Destroy();
  if (Animator* animator = Take(animator_)) animator->Destroy();
}

// Uses up the caller's reference to `step`; the animator must still be there, so this cannot
// follow DestroyWindow.
void PopupBase::Play(Animate* step) {
  animator_->AddAnimate(step, true);
  step->Release();
}

}  // namespace UI
}  // namespace Helvar
