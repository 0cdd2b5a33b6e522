/*
 * Ties a window, a view and an animator to one object, which handles the view's events and listens
 * to the animator. A derived class ends old steps with EndSteps, adds new ones and starts the
 * animator itself; its painting finishes with PassOn.
 */
#include "launcher/menu/Companion.h"
#include "launcher/menu/HeldObjects.h"

#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/ThemeStep.h"

namespace zaq {

// The creations are checked for null one by one. Without a window the view stays unattached, and
// the destructor still releases it.
Companion::Companion(Helvar::UI::Window* parent, const Helvar::UI::Size& size, const wchar_t* windowName,
                     const wchar_t* viewName, int orderZ) {
  window_ = Helvar::UI::Window::CreateInstance(parent, Helvar::UI::Point{0, 0}, size, windowName, &HLV_MODULE);
  view_ = Helvar::UI::View::CreateInstance(Helvar::UI::Rect{0, 0, size.width, size.height}, viewName, -1, nullptr,
                                           &HLV_MODULE);
  animator_ = Helvar::UI::Animator::CreateInstance(this, &HLV_MODULE);
  if (view_) view_->SetEventHandler(this);
  if (!window_) return;
  window_->SetOrderZ(orderZ);
  window_->SetContentView(view_, true);
}

Companion::~Companion() {
  // Does nothing harmful after the owner's own Destroy, since the pointers are null by then.
  Companion::Destroy();
  if (view_) view_->Release();
}

HLVRESULT Companion::QueryInterface(const Helvar::UID& iid, void** out) {
  return Helvar::AnswerQuery(iid, out,
                             {{HLV_ID_IEventHandler, static_cast<Helvar::IEventHandler*>(this)},
                              {HLV_ID_IAnimateListener, static_cast<Helvar::UI::IAnimateListener*>(this)},
                              {HLV_ID_IUnknown, static_cast<Helvar::UnknownImpl*>(this)}});
}

void Companion::Destroy() {
  // The animator goes before the window its steps act on.
  DestroyHeld(animator_);
  DestroyHeld(window_);
  // The view lets go of this object, its handler.
  if (view_) view_->SetEventHandler(nullptr);
}

void Companion::EndSteps() {
  animator_->End();
  animator_->ClearAnimate();
}

void Companion::Fade(std::uint32_t durationMs, int from, int to) {
  ThemeStep::Play(*animator_, ThemeStep::Create(ThemeStep::kAlpha, durationMs, 0, ThemeStep::Curve::kLinearInt,
                                                static_cast<float>(from), static_cast<float>(to),
                                                [this](float value, float) {
                                                  // The window is looked up at each step, as Destroy
                                                  // may have cleared it since.
                                                  if (window_) window_->SetAlpha(static_cast<std::uint8_t>(value));
                                                }));
}

HLVRESULT Companion::PassOn(Helvar::Event& event) { return view_ ? view_->HandleEvent(event) : Helvar::E_FAIL; }

}  // namespace zaq
