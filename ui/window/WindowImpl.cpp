#include "ui/window/WindowImpl.h"

#include <wx/evtloop.h>

#include <algorithm>
#include <vector>

#include "helvar/ui/Canvas.h"
#include "helvar/ui/ModalLoops.h"
#include "helvar/ui/Window.h"
#include "platform/session/ProcessFacts.h"
#include "platform/window/Stacking.h"
#include "ui/window/AppIcon.h"
#include "ui/window/MessageNumbers.h"
#include "ui/window/ScaledSize.h"

namespace Helvar {
namespace UI {

namespace msg = hlv::platform::msg;
using hlv::platform::HighSigned;
using hlv::platform::LowSigned;
using hlv::platform::LParam;
using hlv::platform::MakeLParam;
using hlv::platform::StackBand;
using hlv::platform::WParam;

std::uint32_t WindowImpl::pressTimeout_ = WindowImpl::kPressOff;

namespace {

std::uint32_t (*g_tick)() = &hlv::platform::MonotonicTickMs;

// One left press at a time, whichever window it happens in.
struct LongPress {
  std::uint32_t tick = 0;  // 0: no press pending
  Rect box{0, 0, 10, 10};
};
LongPress g_press;

bool OutsideBox(const Rect& box, int x, int y) {
  return x < box.x || x - box.x > box.width || y < box.y || y - box.y > box.height;
}

// Every live layered window with a z level other than 0, for restacking
// the windows of one band by level.
std::vector<WindowImpl*>& Leveled() {
  static std::vector<WindowImpl*> windows;
  return windows;
}

WindowImpl::LevelObserver g_levelObserver = nullptr;

// The launcher, and the level it takes while shown.
WindowImpl* g_bandOwner = nullptr;
int g_bandOwnerLevel = 0;

StackBand BandOf(int level) {
  if (level >= 1) return StackBand::kAbove;
  if (level < 0) return StackBand::kBelow;
  return StackBand::kNormal;
}

bool IsMouseMessage(hlv::platform::MessageId message) {
  return message >= msg::kMouseMove && message <= msg::kXButtonDblClk;
}

}  // namespace

void InvalidateNativeWindow(wxWindow* window) {
  if (auto* impl = dynamic_cast<WindowImpl*>(window))
    impl->InvalidateRect();
  else if (window)
    window->Refresh(false);
}

void FlushDisplay() { hlv::platform::FlushDisplay(); }

void WindowImpl::SetTickSource(std::uint32_t (*tick)()) { g_tick = tick ? tick : &hlv::platform::MonotonicTickMs; }

WindowImpl::WindowImpl(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size)
    : LayeredFrame(parent, title, position, size),
      layeredPosition_{position.x, position.y},
      layeredSize_{size.x, size.y},
      paintCall_([this] {
        if (!paintPending_) return;
        SendWindowMessage(wm::kPaint, 0, 0);
        // Nobody validated: the request is served all the same.
        paintPending_ = false;
      }),
      updateCall_([this] { SendWindowMessage(Window::UPDATE_WINDOW_MESSAGE, 0, 0); }),
      iconCall_([this] { GiveIcon(); }) {
  // The toolkit sends the icon as pictures the server draws, two round
  // trips per window, and nothing shows it while the window is hidden:
  // windows made during the start get it after the start.
  iconCall_.Post();
  SetToolWindow(true);
}

void WindowImpl::GiveIcon() {
  if (iconGiven_) return;
  iconGiven_ = true;
  SetIcon(AppIcon());
}

WindowImpl::~WindowImpl() {
  Leveled().erase(std::remove(Leveled().begin(), Leveled().end(), this), Leveled().end());
  if (g_bandOwner == this) SetBandOwner(nullptr, 0);
  SetWindow(nullptr);
}

void WindowImpl::SetWindow(Window* window) {
  Window* old = window_;
  window_ = window;
  owner_ = window;
  if (window) window->AddRef();
  if (old) old->Release();
}

void WindowImpl::SetLevelObserver(LevelObserver observer) { g_levelObserver = observer; }

void WindowImpl::SetBandOwner(WindowImpl* owner, int ownerLevel) {
  g_bandOwner = owner;
  g_bandOwnerLevel = ownerLevel;
  hlv::platform::OwnDialogsShownOver(owner);
}

void WindowImpl::FollowBandOwner() {
  if (!g_bandOwner || g_bandOwner == this || orderZ_ <= g_bandOwnerLevel) return;
  hlv::platform::KeepAboveOwner(*this, *g_bandOwner);
}

std::vector<WindowImpl*> WindowImpl::ShownAbove() {
  std::vector<WindowImpl*> above;
  for (WindowImpl* window : Leveled())
    if (window->orderZ_ >= 1 && window->IsShown()) above.push_back(window);
  std::stable_sort(above.begin(), above.end(),
                   [](const WindowImpl* a, const WindowImpl* b) { return a->orderZ_ < b->orderZ_; });
  return above;
}

bool WindowImpl::SetOrderZ(int level) {
  if (g_levelObserver) g_levelObserver(level);
  if (level == orderZ_) return true;
  orderZ_ = level;
  auto& leveled = Leveled();
  leveled.erase(std::remove(leveled.begin(), leveled.end(), this), leveled.end());
  if (level != 0) leveled.push_back(this);
  ApplyStacking();
  return true;
}

void WindowImpl::ApplyStacking() {
  const StackBand band = BandOf(orderZ_);
  SetStackBand(band);
  FollowBandOwner();
  // The owner's windows that were mapped before it: told again now that the
  // window manager knows the owner, which it does by the time it reads this.
  if (this == g_bandOwner && IsShown())
    for (WindowImpl* other : Leveled())
      if (other->IsShown()) other->FollowBandOwner();
  if (band == StackBand::kNormal || !IsShown()) return;
  // Inside a band the window manager keeps no order of its own: lay our
  // shown windows of the band bottom to top by level.
  std::vector<WindowImpl*> same;
  for (WindowImpl* other : Leveled())
    if (BandOf(other->orderZ_) == band && other->IsShown()) same.push_back(other);
  std::stable_sort(same.begin(), same.end(),
                   [](const WindowImpl* a, const WindowImpl* b) { return a->orderZ_ < b->orderZ_; });
  for (std::size_t i = 1; i < same.size(); ++i) same[i]->Restack(*same[i - 1], true);
  // A window manager raises each of them to the top of its layer, over the
  // dialogs opened from the launcher.
  if (band == StackBand::kAbove) hlv::platform::RaiseOwnedDialogs();
}

bool WindowImpl::UpdateLayered(Canvas* canvas, int x, int y, int width, int height, std::uint8_t alpha,
                               hlv::platform::RowRange changed) {
  layeredPosition_ = Point{x, y};
  layeredSize_ = Size{width, height};
  if (!canvas) return false;
  Bitmap& bitmap = canvas->GetBitmap();
  if (!bitmap.IsOk() || bitmap.GetWidth() != width || bitmap.GetHeight() != height) return false;
  return Push(hlv::platform::PixelView{bitmap.GetPixels(), width, height, width * 4}, wxPoint(x, y), alpha, changed);
}

bool WindowImpl::UpdateLayered(const hlv::platform::PixelView& pixels, int x, int y, std::uint8_t alpha,
                               hlv::platform::RowRange changed) {
  layeredPosition_ = Point{x, y};
  layeredSize_ = Size{pixels.width, pixels.height};
  return Push(pixels, wxPoint(x, y), alpha, changed);
}

void WindowImpl::MoveLayered(int x, int y) {
  layeredPosition_ = Point{x, y};
  MoveTo(wxPoint(x, y));
}

bool WindowImpl::Show(bool show) {
  if (show == IsShown()) return true;
  if (!show && modalLoop_) modalLoop_->Exit(0);
  if (show) GiveIcon();
  return LayeredFrame::Show(show);
}

int WindowImpl::ShowModal() {
  if (modalLoop_) return -3;
  modalResult_ = -3;
  // On the way down nobody is left to answer.
  if (ModalLoops::Ending()) return modalResult_;
  Show(true);
  if (IsShown()) {
    wxModalEventLoop loop(this);
    modalLoop_ = &loop;
    {
      ModalLoops::Run run([this] { EndModal(-3); });
      loop.Run();
    }
    modalLoop_ = nullptr;
  }
  if (destroyAfterModal_) Destroy();
  return modalResult_;
}

bool WindowImpl::EndModal(int code) {
  if (!modalLoop_) return false;
  modalResult_ = code;
  return Show(false);
}

void WindowImpl::DestroyWhenIdle() {
  if (modalLoop_) {
    // Freeing the window under its own modal loop would pull the loop's
    // window away while it still runs.
    destroyAfterModal_ = true;
    // A window still shown had no answer yet; one hidden by EndModal keeps
    // the answer it gave while its loop winds down.
    if (IsShown()) modalResult_ = -3;
    modalLoop_->Exit(0);
    LayeredFrame::Show(false);
    return;
  }
  Destroy();
}

void WindowImpl::InvalidateRect() {
  paintPending_ = true;
  paintCall_.Post();
}

void WindowImpl::PostUpdateMessage() { updateCall_.Post(); }

bool WindowImpl::ToOwnerPoint(LParam& l) const {
  if (!owner_) return true;
  const Vector3T<float>& scale = owner_->GetScale();
  if (scale.x == 1.0f && scale.y == 1.0f) return true;
  Size size;
  owner_->GetSize(size);
  Size scaled;
  if (!ScaledSize(size, scale.x, scale.y, scaled)) return false;
  const auto packed = static_cast<std::uintptr_t>(l);
  const int x = static_cast<int>(static_cast<float>(LowSigned(packed)) / scale.x);
  const int y = static_cast<int>(static_cast<float>(HighSigned(packed)) / scale.y);
  l = MakeLParam(x, y);
  return true;
}

void WindowImpl::LongPress(MessageId& message, WParam& w, LParam l) {
  const auto packed = static_cast<std::uintptr_t>(l);
  const int x = LowSigned(packed);
  const int y = HighSigned(packed);
  switch (message) {
    case msg::kMouseMove:
      if (g_press.tick != 0 && OutsideBox(g_press.box, x, y)) g_press.tick = 0;
      break;
    case msg::kLButtonDown:
      g_press.box.x = x - 5;
      g_press.box.y = y - 5;
      g_press.tick = g_tick();
      break;
    case msg::kLButtonUp:
      if (window_ && g_press.tick != 0 && g_tick() - g_press.tick > pressTimeout_) {
        message = msg::kContextMenu;
        w = Handle();
      }
      g_press.tick = 0;
      break;
    default:
      break;
  }
}

WindowImpl::MessageResult WindowImpl::Forward(MessageId message, WParam w, LParam l) {
  if (window_) {
    const HLVRESULT result = window_->ProcessMessage(message, w, l);
    if (result >= 0) return result;
  } else if (processor_) {
    const HLVRESULT result = processor_->ProcessMessage(message, w, l);
    if (result >= 0) return result;
  }
  return LayeredFrame::WindowProc(message, w, l);
}

WindowImpl::MessageResult WindowImpl::WindowProc(MessageId message, WParam w, LParam l) {
  if (orderZ_ != 0 && message == msg::kShowWindow && w != 0) {
    // The window manager forgets the band of an unmapped window.
    CallAfter([this] { ApplyStacking(); });
    SetStackBand(BandOf(orderZ_));
  }
  if (orderZ_ != 0 && message == msg::kSetFocus) {
    // The window manager raises the window that takes the focus to the top
    // of its band, over the windows of higher levels: it goes back to the
    // top of its own level.
    auto& leveled = Leveled();
    leveled.erase(std::remove(leveled.begin(), leveled.end(), this), leveled.end());
    leveled.push_back(this);
    ApplyStacking();
  }
  switch (message) {
    case msg::kContextMenu: {
      if (!window_) break;
      g_press.tick = 0;
      const auto packed = static_cast<std::uintptr_t>(l);
      LParam client = MakeLParam(LowSigned(packed) - layeredPosition_.x, HighSigned(packed) - layeredPosition_.y);
      if (!ToOwnerPoint(client)) return 0;
      return window_->ProcessMessage(message, w, client);
    }
    case wm::kDestroy:
    case msg::kClose:
      return LayeredFrame::WindowProc(message, w, l);
    case msg::kMouseEntered:
    case msg::kMouseLeft: {
      if (!window_) return LayeredFrame::WindowProc(message, w, l);
      LParam point = l;
      if (!ToOwnerPoint(point)) return 0;
      window_->ProcessMessage(message, 0, point);
      return 0;
    }
    default:
      break;
  }
  if (IsMouseMessage(message)) {
    LongPress(message, w, l);
    if (message == msg::kMouseWheel) {
      const auto packed = static_cast<std::uintptr_t>(l);
      l = MakeLParam(LowSigned(packed) - layeredPosition_.x, HighSigned(packed) - layeredPosition_.y);
    }
    if (!ToOwnerPoint(l)) return 0;
  }
  return Forward(message, w, l);
}

}  // namespace UI
}  // namespace Helvar
