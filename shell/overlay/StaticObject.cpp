/*
 * Show loads and places the picture, plays its sound, starts the hide timer and queues the pop-in
 * on the animator. The timer's tick reaches Notify, which starts the pop-out through DoHide, and
 * OnAnimatorStop then hides the window and stops the timer. state_ links these steps: the stop
 * notification hides the window only when it finds HIDING, so the order in which state_ is set and
 * the animator is cleared or started matters.
 */
#include "shell/overlay/StaticObject.h"

#include <wx/display.h>
#include <wx/window.h>

#include "helvar/Log.h"
#include "helvar/SoundManager.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "helvar/ui/WidgetSteps.h"
#include "helvar/ui/Window.h"
#include "shell/overlay/OverlayAnimate.h"
#include "shell/popups/ProgramPictures.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

constexpr int ORDER_ABOVE = 2000;
constexpr float NARROW = 0.1f;
// A value of p for OverlayAnimate, not a scale: Curve(0.02) is about 0.116.
constexpr float FLAT = 0.02f;

const wchar_t* const PICTURES[] = {nullptr, L"Images/etc/welcome.png", L"Images/etc/immortal.png",
                                   L"Images/etc/immortal_change.png"};
// Indexed by kind like PICTURES. The first entry only fills the place of NONE, which IsValid
// refuses.
const SOUND::TYPE SOUNDS[] = {SOUND::TYPE(0), SOUND::WelcomePopup, SOUND::WarnPopup, SOUND::SystemNotify};

// The display under the pointer; the first display when none is.
wxRect PointerDisplay() {
  const int index = wxDisplay::GetFromPoint(wxGetMousePosition());
  return wxDisplay(static_cast<unsigned>(index == wxNOT_FOUND ? 0 : index)).GetGeometry();
}

}  // namespace

StaticObject::StaticObject(Window* parent)
    : PopupBase(parent, Size{0, 0}, L"Static Object Window", L"Static Object Content View"),
      state_(IDLE),
      current_(NONE) {
  if (!window_) return;
  window_->SetOrderZ(ORDER_ABOVE);
  window_->Transparent(true);
}

StaticObject::~StaticObject() {
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"StaticObject", L"StaticObject");
}

bool StaticObject::Show(std::int32_t type) {
  // Checked before anything changes, so a refused kind plays no sound and starts no timer, and the
  // arrays are never indexed out of range.
  if (!window_ || !animator_ || ProgramFolder().empty() || !IsValid(type)) return false;
  // A reference to the slot, so a picture loaded into images_[type] below is seen through `image`
  // at once.
  const Bitmap& image = images_[type];
  // A picture that did not load is tried again at the next show.
  if (type != current_ || !image.IsOk()) {
    if (!image.IsOk()) images_[type] = LoadProgramPicture(PICTURES[type]);
    if (image.IsOk()) window_->SetSize(image.GetSize());
    window_->Invalidate();
    current_ = static_cast<OBJECT_TYPE>(type);
  }
  const wxRect display = PointerDisplay();
  // The picture's centre lies a third of the way down for the splash, a quarter for the others. On
  // a 1920 x 1080 display a 400 x 200 splash gets x = 960 - 200 = 760 and y = 360 - 100 = 260.
  const int down = type == SPLASH ? display.height / 3 : display.height / 4;
  window_->SetPosition(Point{display.x + display.width / 2 - image.GetWidth() / 2,
                             display.y + down - image.GetHeight() / 2});
  if (SoundManager* sounds = SoundManager::GetInstance()) sounds->Play(SOUNDS[type]);
  Start(type == SPLASH ? 4000 : 2000, wxTIMER_CONTINUOUS);

  // Read before state_ is reset, so an overlay still popping in or out counts as up and goes
  // straight to full alpha and scale.
  const bool up = state_ != IDLE || window_->IsShown();
  // A pop-out in progress is dropped; its stop notification finds IDLE.
  state_ = IDLE;
  animator_->ClearAnimate();
  if (up) {
    window_->SetAlpha(255);
    window_->SetScale(Vector3T<float>{1.0f, 1.0f, 1.0f});
    return true;
  }
  window_->SetAlpha(0);
  Play(new AlphaAnimate(*window_, 0, 255, 250, 0));
  window_->SetScaleX(NARROW);
  if (type == SPLASH) {
    // A warning's pop-out leaves the window flattened.
    window_->SetScaleY(1.0f);
    Play(new ScaleXAnimate(*window_, NARROW, 1.0f, 200, 0));
  } else {
    Play(new ScaleXAnimate(*window_, NARROW, 1.0f, 100, 0));
    // The height's step waits 100 ms while the width opens, so its starting height is set by hand.
    window_->SetScaleY(OverlayAnimate::Curve(FLAT));
    Play(new OverlayAnimate(*window_, FLAT, 1.0f, 200, 100));
  }
  // Shown only now that alpha and scale hold their starting values, so the window does not flash
  // up at full size.
  window_->Show(true);
  state_ = SHOWING;
  animator_->Start();
  return true;
}

bool StaticObject::DoHide() {
  if (!window_) return false;
  if (state_ == HIDING || !window_->IsShown() || !animator_) return true;
  // state_ is not HIDING yet, so a stop notification from ending the pop-in here cannot hide the
  // window.
  animator_->End();
  animator_->ClearAnimate();
  Play(new AlphaAnimate(*window_, 255, 0, 300, 0));
  window_->SetScaleX(1.0f);
  if (current_ == SPLASH) {
    Play(new ScaleXAnimate(*window_, 1.0f, NARROW, 300, 0));
  } else {
    window_->SetScaleY(1.0f);
    // The pop-in in reverse: the height goes in the first 200 ms, the width in the last 100, and
    // the fade spans all 300.
    Play(new OverlayAnimate(*window_, 1.0f, FLAT, 200, 0));
    Play(new ScaleXAnimate(*window_, 1.0f, NARROW, 100, 200));
  }
  state_ = HIDING;
  animator_->Start();
  return true;
}

void StaticObject::Notify() {
  // Once the overlay is gone the timer has nothing left to do; stopping it
  // keeps an idle process asleep.
  if (state_ == IDLE && (!window_ || !window_->IsShown())) {
    Stop();
    return;
  }
  DoHide();
}

void StaticObject::OnAnimatorStop(bool) {
  if (state_ == HIDING && window_) {
    window_->Show(false);
    Stop();
  }
  state_ = IDLE;
}

std::uint32_t StaticObject::Destroy() {
  Stop();
  DestroyWindow();
  // Comes last because it may delete this object; no member may be touched after it.
  return Release();
}

HLVRESULT StaticObject::HandleEvent(Event& event) {
  if (!view_) return E_FAIL;
  Hold<IEventHandler> self(this);
  // The size check guards the cast: a smaller event is not treated as a PaintEvent. The picture is
  // painted before the view handles the event.
  if (event.type == VIEW_EVENT::PAINT && event.size >= sizeof(PaintEvent)) Paint(static_cast<PaintEvent&>(event));
  return view_->HandleEvent(event);
}

void StaticObject::Paint(PaintEvent& paint) {
  Canvas* canvas = paint.GetCanvas();
  if (!canvas || !IsValid(current_)) return;
  canvas->Fill(images_[current_], Point{0, 0}, paint.rect, paint.alpha);
  paint.erase = false;
}

}  // namespace UI
}  // namespace Helvar
