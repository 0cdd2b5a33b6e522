/*
 * Builds a strip of picture buttons in a child view and slides it in and out. Build adds a button
 * for each spec that can be made, and AddButton grows the width and height which later set the
 * distance of the slide and the place of the strip. ShowAt and Dismiss both queue a move and a
 * fade on the tray's one animator. Hiding the view is left to OnAnimatorStop, which knows from
 * closing_ whether the animation that stopped was a closing one.
 */
#include "launcher/menu/TrayMenu.h"
#include "launcher/menu/HeldObjects.h"

#include <wx/translation.h>

#include <algorithm>
#include <new>

#include "helvar/Log.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/CommandEvent.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "launcher/menu/ThemeStep.h"
#include "launcher/theme/LayoutMetrics.h"
#include "launcher/theme/Theme.h"

namespace zaq {

using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::View;

namespace {

constexpr std::uint32_t kSlideMs = 200;
// Longer than the slide, so the tray is still fading for 50 ms after it has stopped moving.
constexpr std::uint32_t kFadeMs = 250;

}  // namespace

TrayItem* TrayItem::Make(const wchar_t* name, int id, const Helvar::UI::Bitmap& normal,
                         const Helvar::UI::Bitmap& hover, bool firesOnPress) {
  auto* button = new (std::nothrow) TrayItem;
  if (!button) return nullptr;
  button->normal_ = normal;
  button->hover_ = hover;
  button->firesOnPress_ = firesOnPress;
  // The normal picture alone sets the button's size; the hover picture is drawn from the same
  // corner.
  if (!button->Create(Rect{0, 0, normal.GetWidth(), normal.GetHeight()}, name, id, &HLV_MODULE)) {
    button->Destroy();
    return nullptr;
  }
  return button;
}

TrayItem::~TrayItem() {
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"TrayItem", L"TrayItem");
}

HLVRESULT TrayItem::HandleEvent(Helvar::Event& event) {
  const bool pressed = event.type == Helvar::UI::VIEW_EVENT::LBUTTON_DOWN;
  // The base class handles the press first, and its result is kept in a local because this object
  // may be gone at the end.
  const HLVRESULT result = ButtonBase::HandleEvent(event);
  View* view = GetView();
  if (pressed && firesOnPress_ && view && view->GetParent()) {
    // The command may end the tray and this button with it.
    AddRef();
    View* parent = view->GetParent();
    // The parent is held as well, since the command may take it down while it is still processing
    // the event.
    parent->AddRef();
    // No longer pressed: the release that ends the drag sends nothing.
    SetState(HOVER);
    Helvar::UI::CommandEvent command(view, view->GetID());
    parent->ProcessEvent(command);
    parent->Release();
    // May delete this button; from here on no member may be touched.
    Release();
  }
  return result;
}

void TrayItem::OnDraw(Helvar::UI::Canvas& canvas, const Rect& area, std::uint8_t alpha) {
  const STATE state = GetState();
  if (state < NORMAL || state > EDITING) return;
  canvas.Draw(state == NORMAL ? normal_ : hover_, Point{0, 0}, area, alpha);
}

TrayMenu* TrayMenu::Create(View* parent) {
  auto* tray = new (std::nothrow) TrayMenu;
  if (!tray) return nullptr;
  tray->view_ = View::CreateInstance(Rect{0, 0, 0, 0}, L"Tray Menu", -1, nullptr, &HLV_MODULE);
  if (!tray->view_) {
    tray->Release();
    return nullptr;
  }
  tray->view_->Show(false);
  if (parent) parent->AddView(tray->view_, 1);
  // A missing animator does not fail the creation: ShowAt and Dismiss test for it and answer
  // false.
  tray->animator_ = Helvar::UI::Animator::CreateInstance(tray, &HLV_MODULE);
  return tray;
}

TrayMenu* TrayMenu::Build(View* parent, const TrayButtonSpec* specs, std::size_t count) {
  const Theme* theme = CurrentTheme();
  // Tested before the tray is made, so there is nothing to release on this way out.
  if (!theme) return nullptr;
  TrayMenu* tray = Create(parent);
  if (!tray) return nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const TrayButtonSpec& spec = specs[i];
    TrayItem* button = TrayItem::Make(spec.name, spec.id, theme->GetImage(spec.normal), theme->GetImage(spec.hover),
                                      spec.id == Helvar::UI::MenuBase::COMMAND_MOVE);
    // Skipped before AddButton advances the position, so a missing button leaves no gap.
    if (!button) continue;
    if (spec.tip) button->SetToolTip(wxGetTranslation(spec.tip).wc_str());
    tray->AddButton(button, g_layout.trayButtonStep);
    // Gives up the maker's reference; the button now lives through its view in the tray.
    button->Release();
  }
  return tray;
}

TrayMenu::~TrayMenu() {
  // The animator goes before the view because its steps work on that view.
  Destroy();
  // Takes the buttons down with it and leaves the parent view.
  DestroyHeld(view_);
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"TrayMenu", L"TrayMenu");
}

void TrayMenu::Destroy() {
  DestroyHeld(animator_);
}

HLVRESULT TrayMenu::QueryInterface(const Helvar::UID& iid, void** out) {
  // The view is a separate object with its own count, so the reference is taken on it and not on
  // the tray.
  if (out && iid == HLV_ID_IView && view_) {
    view_->AddRef();
    *out = view_;
    return Helvar::S_OK;
  }
  return Helvar::AnswerQuery(iid, out,
                             {{HLV_ID_IAnimateListener, static_cast<Helvar::UI::IAnimateListener*>(this)},
                              {HLV_ID_IUnknown, static_cast<Helvar::UnknownImpl*>(this)}});
}

void TrayMenu::AddButton(TrayItem* button, int step) {
  View* view = button ? button->GetView() : nullptr;
  if (!view || !view_) return;
  Helvar::UI::Size size;
  view->GetSize(size);
  view->SetPosition(Point{nextX_, 0});
  // Failing here leaves the sizes and the next position as they were.
  if (Helvar::Failed(view_->AddView(view, 0))) return;
  buttons_.push_back(button);
  // The step runs from left edge to left edge, and the width ends at the last button. Two buttons
  // 24 wide with a step of 30 stand at 0 and 30 and make a width of 54, not 60.
  width_ = nextX_ + size.width;
  height_ = std::max(height_, size.height);
  nextX_ += step;
}

TrayItem* TrayMenu::FindButton(int id) const {
  for (TrayItem* button : buttons_)
    if (button->GetView() && button->GetView()->GetID() == id) return button;
  return nullptr;
}

void TrayMenu::Slide(float from, float to, int alphaFrom, int alphaTo) {
  // The start values are set at once, so the tray does not appear at its old place before the
  // first tick.
  view_->SetTranslateX(from);
  view_->SetAlpha(static_cast<std::uint8_t>(alphaFrom));
  ThemeStep::SlideView(*animator_, view_, ThemeStep::kTranslateX, kSlideMs, 0, ThemeStep::Curve::kEaseOutQuartic,
                       from, to);
  ThemeStep::FadeView(*animator_, view_, kFadeMs, alphaFrom, alphaTo);
}

bool TrayMenu::ShowAt(const Point& point) {
  if (!view_ || !animator_) return false;
  animator_->End();
  animator_->ClearAnimate();
  // Cleared before the new start, so the end of the slide-in does not hide the tray.
  closing_ = false;
  Slide(static_cast<float>(width_), 0.0f, 0, 255);
  // The middle goes to the point: with y 100 and a height of 30 the top edge is at 85.
  view_->SetRect(Rect{point.x, point.y - height_ / 2, width_, height_});
  view_->Show(true);
  animator_->Start();
  return true;
}

bool TrayMenu::Dismiss() {
  if (!view_ || !animator_) return false;
  if (!view_->IsShown()) return true;
  animator_->Stop();
  animator_->ClearAnimate();
  Slide(0.0f, static_cast<float>(width_), 255, 0);
  // Set after the old animation was stopped and before the new one starts, so the flag belongs to
  // this slide-out.
  closing_ = true;
  animator_->Start();
  return true;
}

void TrayMenu::OnAnimatorStop(bool) {
  if (!closing_) return;
  closing_ = false;
  if (view_) view_->Show(false);
}

}  // namespace zaq
