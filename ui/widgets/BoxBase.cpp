#include "helvar/ui/BoxBase.h"

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/SoundManager.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/CommandEvent.h"
#include "helvar/ui/View.h"
#include "helvar/ui/WidgetSteps.h"
#include "helvar/ui/Window.h"
#include "platform/focus/Activate.h"
#include "ui/view/Hold.h"
#include "ui/window/WindowImpl.h"

namespace Helvar {
namespace UI {
namespace {

constexpr UINT WM_DESTROY = 2;
constexpr UINT WM_SHOWWINDOW = 24;
constexpr UINT WM_KEYUP = 257;
constexpr UINT WM_MOUSEMOVE = 512;
constexpr UINT WM_MOUSELEAVE = 675;
constexpr WPARAM VK_ESCAPE = 27;
constexpr std::int32_t LBUTTON_UP = 514;

// Every box alive, in creation order; UI thread only.
std::vector<BoxBase*>& LiveBoxes() {
  static std::vector<BoxBase*> boxes;
  return boxes;
}

// The top-left corner that centres `size` on the display under the mouse
// (or on the whole screen when no display contains the mouse).
Point CentreOnMouseDisplay(const Size& size) {
  const int index = wxDisplay::GetFromPoint(wxGetMousePosition());
  if (index == wxNOT_FOUND) {
    return Point{(wxSystemSettings::GetMetric(wxSYS_SCREEN_X) - size.width) / 2,
                 (wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) - size.height) / 2};
  }
  const wxRect display = wxDisplay(static_cast<unsigned>(index)).GetGeometry();
  return Point{(display.width - size.width) / 2 + display.x, (display.height - size.height) / 2 + display.y};
}

// The innermost modal dialog of the toolkit that runs, or null.
const wxDialog* RunningDialog() {
  const wxDialog* found = nullptr;
  for (const wxWindow* window : wxTopLevelWindows)
    if (const auto* dialog = dynamic_cast<const wxDialog*>(window); dialog && dialog->IsModal() && dialog->IsShown())
      found = dialog;
  return found;
}

// The top-left corner of `size` beside `dialog` on `display`: right of it,
// left of it, above or below, whichever fits first, `gap` apart so that the
// dialog's frame stays clear too; else as low as the display and the
// dialog's foot allow, over the dialog's bottom bar.
Point BesideDialog(const wxRect& dialog, const wxRect& display, const Size& size, int gap) {
  auto clampX = [&](int x) { return std::max(display.x, std::min(x, display.GetRight() + 1 - size.width)); };
  auto clampY = [&](int y) { return std::max(display.y, std::min(y, display.GetBottom() + 1 - size.height)); };
  const int besideY = clampY(dialog.y + (dialog.height - size.height) / 2);
  const int besideX = clampX(dialog.x + (dialog.width - size.width) / 2);
  if (dialog.GetRight() + 1 + gap + size.width <= display.GetRight() + 1)
    return Point{dialog.GetRight() + 1 + gap, besideY};
  if (dialog.x - gap - size.width >= display.x) return Point{dialog.x - gap - size.width, besideY};
  if (dialog.y - gap - size.height >= display.y) return Point{besideX, dialog.y - gap - size.height};
  if (dialog.GetBottom() + 1 + gap + size.height <= display.GetBottom() + 1)
    return Point{besideX, dialog.GetBottom() + 1 + gap};
  return Point{besideX, clampY(dialog.GetBottom() + 1 - size.height)};
}

// Where a box of `size` opens. A box shown while a dialog runs is often
// about that dialog ("choose one with ..."): it opens beside the dialog,
// never over the controls it names. Otherwise it is centred on the display
// under the mouse.
Point BoxPlace(const Size& size) {
  constexpr int kGap = 16;
  if (const wxDialog* dialog = RunningDialog()) {
    const int index = wxDisplay::GetFromWindow(dialog);
    const wxRect display = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetGeometry();
    return BesideDialog(dialog->GetScreenRect(), display, size, kGap);
  }
  return CentreOnMouseDisplay(size);
}

}  // namespace

BoxBase::BoxBase(Window* parent, int top, int middle, int bottom, const Size& size, int orderZ)
    : size_(size), top_(top), middle_(middle), bottom_(bottom), result_(-1), soundEffect_(0), autoHide_(0),
      height_(top + bottom), window_(nullptr), view_(nullptr), animator_(nullptr), state_(IDLE) {
  window_ = Window::CreateInstance(parent, Point{0, 0}, size, L"Message Box Window", &HLV_MODULE);
  view_ = View::CreateInstance(Rect{0, 0, 0, 0}, L"Message Box Content View", -1, nullptr, &HLV_MODULE);
  animator_ = Animator::CreateInstance(this, &HLV_MODULE);
  LiveBoxes().push_back(this);
  if (!window_) return;
  window_->SetPosition(BoxPlace(size));
  window_->SetOrderZ(orderZ);
  window_->SetContentView(view_, true);
  window_->SetMessageHandler(this);
  if (view_) view_->SetEventHandler(this);
  // The box answers keys (Escape) from the moment it is on screen, whoever
  // had the focus before: a window manager does not always hand it over.
  if (WindowImpl* impl = window_->GetImplWindow())
    impl->Bind(wxEVT_SHOW, [impl](wxShowEvent& event) {
      event.Skip();
      if (event.IsShown()) hlv::platform::ActivateForLastInput(*impl);
    });
}

BoxBase::~BoxBase() {
  std::vector<BoxBase*>& boxes = LiveBoxes();
  boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
  DropWindow();
  if (View* view = view_) {
    view_ = nullptr;
    view->Release();
  }
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"BoxBase", L"BoxBase");
}

HLVRESULT BoxBase::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out,
                     {{HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)},
                      {HLV_ID_IMessageHandler, static_cast<IMessageHandler*>(this)},
                      {HLV_ID_IAnimateListener, static_cast<IAnimateListener*>(this)},
                      {HLV_ID_IUnknown, static_cast<UnknownImpl*>(this)}});
}

bool BoxBase::DismissMessage(int result) {
  result_ = result;
  return DoHide(CLOSING);
}

void BoxBase::Play(Animate* step) {
  animator_->AddAnimate(step, true);
  step->Release();
}

bool BoxBase::DoShow() {
  if (!window_ || !animator_) return false;
  // The stop notification of a running animation finds nothing to do.
  state_ = IDLE;
  animator_->End();
  animator_->ClearAnimate();
  window_->SetScaleX(0.1f);
  Play(new ScaleXAnimate(*window_, 0.1f, 1.0f, 200, 0));
  window_->SetAlpha(0);
  Play(new AlphaAnimate(*window_, 0, 255, 250, 0));
  height_ = top_ + bottom_;
  Play(new BoxHeightAnimate(this, height_, *window_, top_ + bottom_, size_.height, 300, 250));
  Play(new SoundAnimate(static_cast<SOUND::TYPE>(soundEffect_), 250));
  OnShow();
  state_ = SHOWING;
  animator_->Start();
  return true;
}

bool BoxBase::DoHide(ANIMATE_STATE state) {
  if (!window_) return false;
  // A box that is already closing keeps its running animation.
  if (state_ == CLOSING || state_ == AUTO_HIDING || !window_->IsShown() || !animator_) {
    state_ = state;
    return true;
  }
  animator_->End();
  animator_->ClearAnimate();
  Play(new ScaleXAnimate(*window_, 1.0f, 0.1f, 250, 0));
  Play(new AlphaAnimate(*window_, 255, 0, 250, 0));
  OnHide();
  state_ = state;
  animator_->Start();
  if (SoundManager* sounds = SoundManager::GetInstance()) sounds->Play(SOUND::MessageDismiss);
  return true;
}

void BoxBase::OnAnimatorStop(bool) {
  Hold<IAnimateListener> self(this);
  if (state_ == SHOWING) {
    OnExpand();
    if (autoHide_ != 0) StartOnce(autoHide_);
  } else if (state_ == CLOSING || state_ == AUTO_HIDING) {
    DestroyWindow();
  }
  state_ = IDLE;
}

void BoxBase::DestroyWindow() {
  // Each is given up exactly once: the destroy message that follows finds
  // both fields empty.
  Window* window = window_;
  Animator* animator = animator_;
  window_ = nullptr;
  animator_ = nullptr;
  if (window) {
    if (window->IsModal()) window->EndModal(result_);
    window->Destroy();  // consumes the box's reference
  }
  if (animator) animator->Destroy();
}

void BoxBase::DestroyOpenBoxes() {
  // A box's destroy hook may release or create other boxes: the list is
  // walked as it was, each box held while its window goes.
  std::vector<BoxBase*> open;
  for (BoxBase* box : LiveBoxes()) {
    if (!box->window_) continue;
    box->AddRef();
    open.push_back(box);
  }
  for (BoxBase* box : open) {
    box->DestroyWindow();
    box->Release();
  }
}

void BoxBase::Notify() {
  if (autoHide_ != 0) DoHide(AUTO_HIDING);
}

void BoxBase::DropWindow() {
  if (Window* window = window_) {
    window_ = nullptr;
    window->Release();
  }
  if (Animator* animator = animator_) {
    animator_ = nullptr;
    animator->Destroy();
  }
}

HLVRESULT BoxBase::HandleMessage(UINT message, WPARAM w, LPARAM l) {
  Hold<IMessageHandler> self(this);
  if (message == WM_DESTROY) {
    OnDestroy();
    DropWindow();
    return S_OK;
  }
  if (!window_) return E_FAIL;
  switch (message) {
    case WM_SHOWWINDOW:
      if (w != 0) DoShow();
      break;
    case WM_KEYUP:
      if (w == VK_ESCAPE) DoHide(CLOSING);
      break;
    case WM_MOUSEMOVE:
      if (autoHide_ != 0 && state_ == AUTO_HIDING) {
        state_ = IDLE;
        animator_->Stop();
        animator_->ClearAnimate();
        window_->SetScaleX(1.0f);
        window_->SetAlpha(255);
      }
      if (IsRunning()) Stop();
      break;
    case WM_MOUSELEAVE:
      if (autoHide_ != 0) StartOnce(autoHide_);
      break;
    default:
      break;
  }
  // Handling the message may have closed the box.
  return window_ ? window_->HandleMessage(message, w, l) : S_OK;
}

HLVRESULT BoxBase::HandleEvent(Event& event) {
  if (!view_) return E_FAIL;
  Hold<IEventHandler> self(this);
  if (event.type == EVENT::COMMAND && event.size >= sizeof(CommandEvent))
    return OnCommand(static_cast<CommandEvent&>(event).id);
  if (event.type == LBUTTON_UP) OnClick();
  if (event.type == VIEW_EVENT::PAINT && event.size >= sizeof(PaintEvent)) Paint(static_cast<PaintEvent&>(event));
  return view_->HandleEvent(event);
}

void BoxBase::Paint(PaintEvent& paint) {
  Canvas* canvas = paint.GetCanvas();
  if (!canvas) return;
  Rect saved;
  canvas->GetClip(saved);
  canvas->Clip(paint.rect);
  canvas->SetBackgroundColor(0);
  canvas->Fill(paint.rect, 255);
  const int full = size_.height;
  const int c = height_;
  const int y0 = (full - c) / 2;
  const int width = size_.width;
  canvas->Fill(background_, Point{0, y0}, Rect{0, 0, width, top_}, paint.alpha);
  canvas->Fill(background_, Point{0, y0}, Rect{0, top_, width, c - top_ - bottom_}, paint.alpha);
  canvas->Fill(background_, Point{0, y0 - (full - c)}, Rect{0, top_ + middle_, width, bottom_}, paint.alpha);
  canvas->SetClip(saved);
  // The children blend over the background.
  paint.erase = false;
}

}  // namespace UI
}  // namespace Helvar
