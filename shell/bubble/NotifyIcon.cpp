/*
 * Keeps a queue of notifications and shows the first of them in one small window that stays on top
 * and fades in and out. Queue shows a notification at once only when nothing else waits; Remove,
 * Click and the one-shot timer behind Notify bring on the later ones, all through DoShow. The
 * queue holds a reference to each entry, given back when the entry leaves or the bubble is
 * destroyed. Initial must run before use and Cleanup ends the single instance. Notifications can
 * call back into the bubble, so pointers and queue positions are looked up again after such calls.
 */
#include "helvar/ui/NotifyIcon.h"

#include <algorithm>
#include <new>

#include <wx/display.h>
#include <wx/window.h>

#include "helvar/INotification.h"
#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/SoundManager.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "helvar/ui/WidgetSteps.h"
#include "helvar/ui/Window.h"
#include "shell/popups/ProgramPictures.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {

NotifyIcon* NotifyIcon::INSTANCE = nullptr;

namespace {

constexpr int ORDER_ABOVE = 2000;
constexpr int SIDE = 56;
constexpr std::int32_t LBUTTON_DOWN = 513;
constexpr std::int32_t LBUTTON_UP = 514;
// The answer from OnClick that makes Click leave the queue and the window alone.
constexpr std::int32_t KEEP = 1;
constexpr int NEXT_DELAY_MS = 1000;
constexpr Rect EVERYWHERE{0, 0, 65535, 65535};

void Say(LOG::LEVEL level, const wchar_t* text) { Log::INSTANCE.Message(level, Log::TAG_CORE, L"%s", text); }

void PlaySound(SOUND::TYPE sound) {
  if (SoundManager* sounds = SoundManager::GetInstance()) sounds->Play(sound);
}

Size DefaultSize() {
  const double scale = HLV_FACTOR_SCALE;
  return Size{static_cast<int>(SIDE * scale), static_cast<int>(SIDE * scale)};
}

}  // namespace

// A second call keeps the existing bubble and still reports success; only a failed allocation
// gives false.
bool NotifyIcon::Initial() {
  Say(LOG::INFORMATION, L"Initializing notification icon...");
  if (INSTANCE) {
    Say(LOG::WARNING, L"Notification icon already initialized.");
    return true;
  }
  INSTANCE = new (std::nothrow) NotifyIcon(nullptr);
  if (!INSTANCE) {
    Say(LOG::ERROR, L"Notification icon not initialized.");
    return false;
  }
  Say(LOG::INFORMATION, L"Notification icon initialized.");
  return true;
}

void NotifyIcon::Cleanup() {
  Say(LOG::INFORMATION, L"Cleaning up notification icon...");
  if (NotifyIcon* icon = INSTANCE) {
    // Cleared before Destroy, so that a second Cleanup finds nothing to do.
    INSTANCE = nullptr;
    icon->Destroy();
  }
}

// Positions 0 to 8 run row by row over a 3 x 3 grid, and the window is centred on the grid point.
// On 1920 x 1080 with a 56 x 56 window, position 8 takes column 2 (1920 - 384 = 1536) and row 2
// (1080 - 270 = 810), giving 1508, 782. A position outside the range lands where 6 does, at the
// lower left.
Point NotifyIcon::GetIconPosition(std::int32_t position, const Rect& screen, const Size& window) {
  const int w = screen.width, h = screen.height;
  const int columns[] = {w / 5, w / 2, w - w / 5};
  const int rows[] = {h / 4, h / 2, h - h / 4};
  const bool known = position >= 0 && position <= 8;
  const int x = known ? columns[position % 3] : columns[0];
  const int y = known ? rows[position / 3] : rows[2];
  return Point{screen.x + x - window.width / 2, screen.y + y - window.height / 2};
}

NotifyIcon::NotifyIcon(Window* parent)
    : PopupBase(parent, DefaultSize(), L"Notification Icon", L"Notification Content View"), position_(8) {
  if (!window_ || !animator_) return;
  // One pass lasts 1200 ms: down from 255 to 112 in 800 ms, 200 ms of rest, then back up from 1000
  // to 1200 ms. OnAnimatorStop starts the next one.
  Play(new AlphaAnimate(*window_, 255, 112, 800, 0));
  Play(new AlphaAnimate(*window_, 112, 255, 200, 1000));
}

NotifyIcon::~NotifyIcon() {
  std::vector<INotification*> queue;
  // Emptied by the swap first, so that a Release that reaches back here doesn't change the vector
  // being walked.
  queue.swap(queue_);
  for (INotification* notification : queue) notification->Release();
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"NotifyIcon", L"NotifyIcon");
}

std::uint32_t NotifyIcon::Destroy() {
  Stop();
  DestroyWindow();
  return Release();
}

Point NotifyIcon::Place() const {
  // GTK's screen metrics span every monitor; the bubble keeps to the
  // primary one.
  const wxRect primary = wxDisplay().GetGeometry();
  Size size{0, 0};
  window_->GetSize(size);
  return GetIconPosition(position_, Rect{primary.x, primary.y, primary.width, primary.height}, size);
}

// The position is stored even without a window; DoShow places the window anew at each show.
void NotifyIcon::SetPosition(std::int32_t position) {
  position_ = position;
  if (window_) window_->SetPosition(Place());
}

bool NotifyIcon::Queue(INotification* notification) {
  if (!notification || std::find(queue_.begin(), queue_.end(), notification) != queue_.end()) return false;
  if (queue_.empty()) DoShow(*notification);
  notification->AddRef();
  queue_.push_back(notification);
  return true;
}

bool NotifyIcon::Remove(INotification* notification) {
  const auto found = std::find(queue_.begin(), queue_.end(), notification);
  if (!notification || found == queue_.end()) return false;
  // Worked out before the erase, which invalidates the iterator. During the pause after a click
  // the window is hidden, so removing the front entry then shows nothing early and leaves the next
  // one to the timer.
  const bool wasShown = found == queue_.begin() && window_ && window_->IsShown();
  queue_.erase(found);
  notification->Release();
  if (queue_.empty()) {
    if (window_ && animator_) DoHide();
  } else if (wasShown) {
    DoShow(*queue_.front());
  }
  return true;
}

bool NotifyIcon::DoShow(INotification& notification) {
  if (!window_ || !animator_) return false;
  // Keeps the notification alive should it drop its other references within OnShow.
  Hold<INotification> held(&notification);
  wxString text;
  notification.OnShow(window_, &text, &icon_);
  // OnShow may have closed the window, so it is tested again.
  if (!window_) return false;
  // The pictures are loaded at the first show that knows the program folder. If the background is
  // missing, a blank bitmap takes its place, which also keeps later shows from trying again.
  if (!background_.IsOk() && !ProgramFolder().empty()) {
    background_ = LoadProgramPicture("Images/background/notify.png");
    if (!background_.IsOk()) {
      const Size size = DefaultSize();
      background_ = Bitmap(size.width, size.height);
    }
    window_->SetSize(background_.GetSize());
    programIcon_ = LoadProgramPicture("Images/icon/tray.png");
  }
  window_->SetOrderZ(ORDER_ABOVE);
  if (wxWindow* handle = window_->GetImplWindow() ? window_->GetHandle() : nullptr) handle->SetToolTip(text);
  // Comes after SetSize, because Place centres the window by its current size.
  window_->SetPosition(Place());
  window_->Invalidate();
  window_->Show(true);
  // Stopping and starting again begins a fresh pass at full alpha, even if the last notification
  // was in the middle of one.
  animator_->Stop();
  window_->SetAlpha(255);
  animator_->Start();
  PlaySound(SOUND::MessageNotify);
  return true;
}

bool NotifyIcon::DoHide() {
  Stop();
  if (animator_) animator_->Stop();
  if (window_) window_->Show(false);
  return window_ != nullptr;
}

void NotifyIcon::Notify() {
  if (!queue_.empty()) DoShow(*queue_.front());
}

void NotifyIcon::OnAnimatorStop(bool stopped) {
  // Loops the fade when a pass has run out by itself; after an explicit Stop it stays still.
  if (!stopped && animator_) animator_->Start();
}

void NotifyIcon::Click() {
  if (queue_.empty()) return;
  // The notification may Remove itself or Queue others from OnClick: hold
  // it across the call and take it out by identity afterwards.
  INotification* first = queue_.front();
  Hold<INotification> held(first);
  if (first->OnClick() == KEEP) return;
  const auto found = std::find(queue_.begin(), queue_.end(), first);
  if (found != queue_.end()) {
    queue_.erase(found);
    first->Release();
  }
  DoHide();
  // Must follow DoHide, whose Stop would cancel this timer.
  if (!queue_.empty()) StartOnce(NEXT_DELAY_MS);
}

HLVRESULT NotifyIcon::HandleEvent(Event& event) {
  if (!view_) return E_FAIL;
  // A click can lead to Cleanup from inside a plug-in; the hold keeps this object valid until the
  // return, where view_ is tested again.
  Hold<IEventHandler> self(this);
  switch (event.type) {
    case VIEW_EVENT::PAINT:
      if (event.size >= sizeof(PaintEvent)) Paint(static_cast<PaintEvent&>(event));
      break;
    case LBUTTON_DOWN:
      PlaySound(SOUND::ButtonClick);
      break;
    case LBUTTON_UP:
      Click();
      break;
    case VIEW_EVENT::MOUSE_ENTER:
      if (window_) window_->SetAlpha(255);
      if (animator_) animator_->Stop();
      break;
    case EVENT::MOUSE_LEAVE:
      if (animator_) animator_->Start();
      break;
    default:
      break;
  }
  return view_ ? view_->HandleEvent(event) : E_FAIL;
}

void NotifyIcon::Paint(PaintEvent& paint) {
  Canvas* canvas = paint.GetCanvas();
  if (!canvas) return;
  canvas->Fill(background_, Point{0, 0}, EVERYWHERE, 255);
  // icon_ outlives the notification that set it, so one that sets none is drawn with the previous
  // icon; the program's icon serves until a first one is set.
  const Bitmap& icon = icon_.IsOk() ? icon_ : programIcon_;
  if (icon.IsOk()) {
    Size size{0, 0};
    view_->GetSize(size);
    canvas->Draw(icon, Point{(size.width - icon.GetWidth()) / 2, (size.height - icon.GetHeight()) / 2}, EVERYWHERE,
                 255);
  }
  paint.erase = false;
}

}  // namespace UI
}  // namespace Helvar
