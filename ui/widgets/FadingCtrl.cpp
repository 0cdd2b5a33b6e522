/*
 * Shows a picture in a view, fades the whole view in and out, and cross-fades from one picture to
 * the next. Derived classes supply pictures through Replace; animation steps then change fade_ or
 * the view's alpha, and Paint blends previous_ and shown_ accordingly. A running animation is
 * ended before a new one is added.
 */
#include "helvar/ui/FadingCtrl.h"

#include "helvar/Identifiers.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "helvar/ui/WidgetSteps.h"
#include "ui/view/Hold.h"
#include "ui/widgets/Centre.h"

namespace Helvar {
namespace UI {
namespace {

constexpr std::uint32_t FADE_MS = 250;

}  // namespace

FadingCtrl::FadingCtrl()
    : hidePending_(false), fade_(0), offset_{0, 0}, previousOffset_{0, 0}, inner_(nullptr), animator_(nullptr),
      view_(nullptr) {}

FadingCtrl::~FadingCtrl() {
  if (Animator* animator = animator_) {
    animator_ = nullptr;
    animator->Release();
  }
  if (IUnknown* inner = inner_) {
    inner_ = nullptr;
    view_ = nullptr;
    inner->Release();
  }
}

bool FadingCtrl::Create(View* parent, const Rect& rect, const wchar_t* name, int id, MODULE* module) {
  // The cast picks the same base that QueryInterface returns for HLV_ID_IUnknown, so the object
  // keeps one identity.
  IUnknown* inner = static_cast<UnknownImpl*>(this);
  View* view = View::CreateInstance(rect, name, id, &inner, module);
  if (!view) return false;
  inner_ = inner;
  view_ = view;
  view_->SetEventHandler(this);
  if (parent) parent->AddView(view_, 0);
  animator_ = Animator::CreateInstance(this, &HLV_MODULE);
  return true;
}

HLVRESULT FadingCtrl::QueryInterface(const UID& iid, void** out) {
  if (iid == HLV_ID_IView && inner_) return inner_->QueryInterface(iid, out);
  return AnswerQuery(iid, out, {{HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)},
                                {HLV_ID_IUnknown, static_cast<UnknownImpl*>(this)}});
}

void FadingCtrl::DropAnimator() {
  if (Animator* animator = animator_) {
    // Clearing first makes a second call harmless, as when Destroy is followed by the DESTROY
    // event.
    animator_ = nullptr;
    animator->Destroy();
  }
}

HLVRESULT FadingCtrl::Destroy() {
  DropAnimator();
  if (view_) return view_->Destroy();
  return static_cast<HLVRESULT>(Release());
}

HLVRESULT FadingCtrl::HandleEvent(Event& event) {
  if (!view_) return E_FAIL;
  Hold<IEventHandler> self(this);
  if (event.type == VIEW_EVENT::PAINT && event.size >= sizeof(PaintEvent)) {
    auto& paint = static_cast<PaintEvent&>(event);
    if (Canvas* canvas = paint.GetCanvas()) {
      // Runs before Paint so that a derived class can still replace the picture, as TextCtrl does
      // with a stale text.
      OnPaint(*canvas);
      Paint(*canvas, paint.rect, paint.alpha * view_->GetAlpha() / 255);
    }
  } else if (event.type == VIEW_EVENT::DESTROY) {
    // The parent's tear-down ends the control too: the animator's hold on
    // its listener must not keep it alive.
    DropAnimator();
  }
  return view_->HandleEvent(event);
}

void FadingCtrl::Paint(Canvas& canvas, const Rect& area, std::uint8_t alpha) const {
  if (fade_ == 0) {
    canvas.Draw(shown_, offset_, MovedBack(area, offset_), alpha);
    return;
  }
  // With alpha 200 and fade_ 51 the old picture gets 200 * 51 / 255 = 40 and the new one 200 * 204
  // / 255 = 160.
  canvas.Draw(previous_, previousOffset_, MovedBack(area, previousOffset_), alpha * fade_ / 255);
  canvas.Draw(shown_, offset_, MovedBack(area, offset_), alpha * (255 - fade_) / 255);
}

void FadingCtrl::OnAnimatorStop(bool) {
  if (!hidePending_) return;
  hidePending_ = false;
  if (view_) view_->Show(false);
}

void FadingCtrl::EndAnimation() {
  animator_->End();
  animator_->ClearAnimate();
}

// Takes over the caller's reference, so the caller must not use the step afterwards. Starting the
// animator is a separate call.
void FadingCtrl::Play(Animate* step) {
  animator_->AddAnimate(step, true);
  step->Release();
}

// Keeps one older picture only, and neither repaints nor changes fade_. ImageCtrl calls it before
// StartCrossFade, TextCtrl from the paint that follows.
void FadingCtrl::Replace(const Bitmap& picture, const Point& offset) {
  previous_ = shown_;
  previousOffset_ = offset_;
  shown_ = picture;
  offset_ = offset;
}

void FadingCtrl::StartCrossFade(bool animate) {
  if (animate && view_->IsShown()) {
    // Set before the animator starts, so a paint before the first step still shows the old
    // picture.
    fade_ = 255;
    Play(new FadeAnimate(this, fade_, *view_, 255, 0, FADE_MS));
    animator_->Start();
    return;
  }
  fade_ = 0;
  view_->Invalidate();
}

HLVRESULT FadingCtrl::Show(bool animate) {
  if (!IsReady()) return E_FAIL;
  // During a fade-out the view is still shown, so a pending hide must not count as already
  // visible.
  if (!hidePending_ && view_->IsShown()) return S_OK;
  EndAnimation();
  if (animate && HasContent()) {
    Play(new ViewAlphaAnimate(*view_, 0, 255, FADE_MS, 0));
    // Must precede Show(true), or the view could appear opaque before fading in.
    view_->SetAlpha(0);
    animator_->Start();
  } else {
    view_->SetAlpha(255);
  }
  view_->Show(true);
  return S_OK;
}

HLVRESULT FadingCtrl::Hide(bool animate) {
  if (!IsReady()) return E_FAIL;
  if (hidePending_ || !view_->IsShown()) return S_OK;
  EndAnimation();
  if (animate && HasContent()) {
    Play(new ViewAlphaAnimate(*view_, 255, 0, FADE_MS, 0));
    // The view stays shown until OnAnimatorStop sees this flag; hiding it now would cut off the
    // fade.
    hidePending_ = true;
    animator_->Start();
  } else {
    view_->Show(false);
  }
  return S_OK;
}

}  // namespace UI
}  // namespace Helvar
