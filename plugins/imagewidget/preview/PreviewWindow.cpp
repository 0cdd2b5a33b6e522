/*
 * Shows one picture or GIF in a window that zooms and fades in, and out again on a click or when
 * the launcher hides. Create builds the parts, the show message runs Open, and Close starts the
 * animation whose end, in OnAnimatorStop, destroys the window. state_ ties these together: Open
 * and Close act only while it is IDLE, and a stop destroys the window only in CLOSING. View events
 * arrive in HandleEvent, window messages in HandleMessage.
 */
#include "plugins/imagewidget/preview/PreviewWindow.h"

#include <algorithm>
#include <new>
#include <string>

#include <wx/display.h>
#include <wx/window.h>
#include <wx/settings.h>

#include "helvar/Identifiers.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/api/HostServices.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/CommandEvent.h"
#include "helvar/ui/ImageButton.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/WidgetSteps.h"
#include "helvar/ui/Window.h"
#include "platform/process/Launch.h"
#include "plugins/imagewidget/menu/EaseOutStep.h"
#include "plugins/imagewidget/module/Messages.h"
#include "plugins/imagewidget/widget/GifAnimation.h"
#include "ui/view/Hold.h"

namespace ImageWidget {

using namespace Helvar;
using namespace Helvar::UI;

namespace {

// The launcher's state event: shown 0, hiding 1.
constexpr std::int32_t kLauncherHiding = 1;
// The opening fade ends at this alpha and the closing fade starts from it, so the two must agree
// or the window would jump as it closes.
constexpr std::uint8_t kPreviewAlpha = 238;

// A preview opens on the display under the pointer.
wxRect DisplayUnderPointer() {
  // No display may hold the pointer's position; the system's screen size, placed at 0,0, then
  // stands in.
  const int index = wxDisplay::GetFromPoint(wxGetMousePosition());
  return index != wxNOT_FOUND ? wxDisplay(index).GetGeometry()
                              : wxRect(0, 0, wxSystemSettings::GetMetric(wxSYS_SCREEN_X),
                                       wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
}

}  // namespace

// Fits the width first, then the height, and never enlarges. With a margin of 64, a 4000 x 3000
// picture on a 1920 x 1080 display becomes 1856 x 1392, which is still higher than 1016, and so
// ends as 1354 x 1016.
Size PreviewSize(const Size& picture, const Size& display, int margin) {
  Size size = picture;
  // An empty picture goes back unchanged, which also keeps zero out of the divisors below.
  if (size.width < 1 || size.height < 1) return size;
  const int maxWidth = display.width - margin;
  const int maxHeight = display.height - margin;
  if (size.width > maxWidth) {
    // The height is worked out before the width is overwritten, because it divides by the old
    // width. The product is taken in 64 bits, as two large sides could overflow an int.
    size.height = static_cast<int>(static_cast<std::int64_t>(maxWidth) * size.height / size.width);
    size.width = maxWidth;
  }
  if (size.height > maxHeight) {
    size.width = static_cast<int>(static_cast<std::int64_t>(maxHeight) * size.width / size.height);
    size.height = maxHeight;
  }
  return size;
}

// The size limit for decoding, at least 1 x 1 even on a display smaller than the margin. Build
// asks for the display again, since the pointer may have moved to another one while the picture
// was decoded.
Size PreviewBound() {
  const wxRect display = DisplayUnderPointer();
  const int margin = GetMetrics().previewMargin;
  return Size{std::max(display.GetWidth() - margin, 1), std::max(display.GetHeight() - margin, 1)};
}

PreviewWindow* PreviewWindow::Create(const wxString& path, const wxImage* picture,
                                     std::unique_ptr<GifAnimation> animation) {
  // Exactly one source is allowed: both or neither gives null. Build relies on this when it reads
  // the picture wherever there is no animation.
  if (!picture == !animation) return nullptr;
  PreviewWindow* preview = new (std::nothrow) PreviewWindow(path, std::move(animation));
  if (preview && !preview->Build(picture)) {
    // Dropping the creator's reference also cleans up a half-built preview, since the destructor
    // skips the parts that are still null.
    preview->Release();
    return nullptr;
  }
  return preview;
}

PreviewWindow::PreviewWindow(const wxString& path, std::unique_ptr<GifAnimation> animation)
    : path_(path), animation_(std::move(animation)), playButton_(nullptr), window_(nullptr), view_(nullptr),
      canvas_(nullptr), animator_(nullptr), state_(IDLE), bound_(false), controlAtClick_(false) {}

bool PreviewWindow::Build(const wxImage* picture) {
  window_ = Hlv1CreateWindow(PrivateGetRootWindow(), Point{0, 0}, Size{0, 0}, L"Preview Window", &g_module);
  view_ = Hlv1CreateView(Rect{0, 0, 0, 0}, L"Preview Object Content View", -1, nullptr, &g_module);
  canvas_ = Hlv1CreateCanvas(Size{0, 0}, &g_module);
  animator_ = Hlv1CreateAnimator(this, &g_module);
  if (!window_ || !view_ || !canvas_ || !animator_) return false;

  const wxRect display = DisplayUnderPointer();
  Size size;
  if (animation_) {
    // An animation keeps its own size, as PreviewSize is not applied to it.
    size = animation_->GetSize();
    canvas_->SetSize(size);
  } else {
    size = PreviewSize(Size{picture->GetWidth(), picture->GetHeight()},
                       Size{display.GetWidth(), display.GetHeight()}, GetMetrics().previewMargin);
    // The copy shares its pixels with the caller's picture until Rescale gives it new ones, so the
    // original stays as it was.
    wxImage shown = *picture;
    if (size.width != shown.GetWidth() || size.height != shown.GetHeight())
      shown.Rescale(size.width, size.height, wxIMAGE_QUALITY_NORMAL);
    canvas_->SetBitmap(Bitmap(shown));
  }
  // A canvas without the picture would show nothing.
  if (!canvas_->IsOk()) return false;
  // Both sides must exceed the threshold: at a display factor of 1, a 100 x 300 picture gets no
  // button and a 101 x 300 one does.
  if (size.width > GetMetrics().playThreshold && size.height > GetMetrics().playThreshold) AddPlayButton(size);
  canvas_->SetBackgroundColor(Color(0x01000000u));
  window_->SetSize(size);
  // The display's own origin is added so that the window is centred on that display: on one that
  // starts at 1920 and is 1920 wide, a 1000 wide preview lies at 2380.
  window_->SetPosition(Point{display.GetX() + (display.GetWidth() - size.width) / 2,
                             display.GetY() + (display.GetHeight() - size.height) / 2});
  window_->SetOrderZ(2000);
  window_->SetDragKey(1);
  window_->SetContentView(view_, true);
  window_->SetMessageHandler(this);
  view_->SetEventHandler(static_cast<IEventHandler*>(this));
  // A failed binding does not fail the build; the preview then just does not follow the launcher.
  // The result is kept so that only a binding that was made is undone.
  bound_ = Succeeded(Hlv1BindEvent(static_cast<IEventHandler*>(this), EVENT::STATE, &g_module));
  return true;
}

void PreviewWindow::AddPlayButton(const Size& size) {
  // One image for the three states: a state whose file is missing keeps
  // the pixels of the one before.
  wxImage image;
  Bitmap states[3];
  const wchar_t* files[] = {L"Images\\play_normal.png", L"Images\\play_hover.png", L"Images\\play_press.png"};
  for (int state = 0; state < 3; ++state) {
    PrivateLoadImage(files[state], image, &g_module);
    if (image.IsOk()) states[state] = Bitmap(image);
  }
  // The normal image alone sets the button's size and its place in the middle of the preview.
  const Size button = states[0].GetSize();
  playButton_ = ImageButton::CreateInstance(
      view_, Rect{(size.width - button.width) / 2, (size.height - button.height) / 2, button.width, button.height},
      L"Play Icon", -1, &g_module);
  if (!playButton_) return;
  playButton_->SetIcon(states[0], states[1], states[2]);
  // Hidden until the pointer enters the window.
  playButton_->GetView()->Show(false);
}

PreviewWindow::~PreviewWindow() {
  // The player was given the window, the canvas and the animation, so it stops before any of them
  // goes.
  player_.Halt();
  if (animator_) animator_->Destroy();
  if (playButton_) playButton_->Release();
  if (canvas_) canvas_->Release();
  if (view_) view_->Release();
  if (window_) window_->Release();
  HlvLogMessage(LOG::VERBOSE, PrivateGetDestructLogTag(), PrivateGetDestructLogFmt(), L"PreviewObject",
                L"PreviewObject");
}

HLVRESULT PreviewWindow::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out,
                     {{HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)},
                      {HLV_ID_IMessageHandler, static_cast<IMessageHandler*>(this)},
                      {HLV_ID_IAnimateListener, static_cast<IAnimateListener*>(this)},
                      {HLV_ID_IUnknown, static_cast<IEventHandler*>(this)}});
}

// Only queues the zoom; the caller starts the animator. If memory runs out, the zoom is left out
// and the rest still runs.
void PreviewWindow::Zoom(float from, float to, std::uint32_t duration) {
  if (auto* zoom = new (std::nothrow) ZoomAnimate(*window_, from, to, duration, 0)) animator_->AddAnimate(zoom, false);
}

// Called with the show message, which comes just before the window is on
// the screen.
void PreviewWindow::Open() {
  if (!window_ || !animator_ || state_ != IDLE) return;
  animator_->End();
  animator_->ClearAnimate();
  // The window takes the animation's first values, this z and alpha 0, before it appears, so that
  // it does not flash up in its final look.
  window_->SetTranslateZ(-100.0f);
  Zoom(-100.0f, 0.0f, 250);
  window_->SetAlpha(0);
  if (auto* fade = new (std::nothrow) AlphaAnimate(*window_, 0, kPreviewAlpha, 250, 0))
    animator_->AddAnimate(fade, false);
  Hlv1Sound(0, SOUND::PanelPopup);
  state_ = OPENING;
  animator_->Start();
}

void PreviewWindow::Close() {
  // A click during the opening is ignored here, because state_ is not IDLE yet.
  if (!window_ || !animator_ || state_ != IDLE || !window_->IsShown()) return;
  animator_->End();
  animator_->ClearAnimate();
  // Starts from the present z, which the wheel may have changed: from -120 the window leaves
  // towards -20.
  const float z = window_->GetTranslate().z;
  Zoom(z, z + 100.0f, 200);
  if (auto* fade = new (std::nothrow) AlphaAnimate(*window_, kPreviewAlpha, 0, 200, 0))
    animator_->AddAnimate(fade, false);
  // Set only after End above: a stop reported by End in CLOSING would destroy the window before
  // the fade has run.
  state_ = CLOSING;
  animator_->Start();
}

void PreviewWindow::OnAnimatorStop(bool) {
  if (state_ == CLOSING) {
    player_.Halt();
    if (Window* window = window_) {
      // Cleared before Destroy, so that messages sent during the destruction find no window and
      // the destructor does not release it again.
      window_ = nullptr;
      window->Destroy();
    }
    return;
  }
  state_ = IDLE;
}

// A hidden button is never hit. The far edges count as inside: a button at 50 with a width of 100
// takes x from 50 to 150.
bool PreviewWindow::OnPlayButton(const Point& point) const {
  View* play = playButton_ ? playButton_->GetView() : nullptr;
  if (!play || !play->IsShown()) return false;
  Rect rect;
  play->GetRect(rect);
  return point.x >= rect.x && point.y >= rect.y && point.x <= rect.x + rect.width && point.y <= rect.y + rect.height;
}

void PreviewWindow::Play() {
  std::string error;
  hlv::platform::process::OpenDefault(std::string(path_.utf8_str()), error);
  // Hiding the launcher brings its state event, which closes the preview through HandleEvent. With
  // Ctrl held at the click the launcher stays, and so does the preview.
  if (!controlAtClick_) PrivateShowLauncher(false);
}

HLVRESULT PreviewWindow::HandleEvent(Event& event) {
  if (event.type == EVENT::STATE) {
    if (event.code == kLauncherHiding) {
      // The window keeps the preview alive while it is up, and closing can destroy the window, so
      // the object is held until the return.
      Hold<IEventHandler> self(this);
      // An opening preview ends its opening first, so that it closes too.
      if (state_ == OPENING && animator_) animator_->End();
      Close();
    }
    return S_OK;
  }
  if (!view_) return E_FAIL;
  Hold<IEventHandler> self(this);
  switch (event.type) {
    case PAINT: {
      auto& paint = static_cast<PaintEvent&>(event);
      if (canvas_ && paint.GetCanvas())
        paint.GetCanvas()->Fill(canvas_->GetBitmap(), Point{0, 0}, paint.rect, paint.alpha);
      paint.erase = false;
      break;
    }
    case Helvar::EVENT::COMMAND:
      // A drag that began on the button must not open the file when it ends.
      if (!window_ || window_->IsDragging()) return S_FALSE;
      Play();
      return S_OK;
    case msg::kLButtonDown:
      // A press beside the button sounds the dismissal already, as its release closes the preview
      // unless it became a drag.
      if (!OnPlayButton(static_cast<MouseEvent&>(event).GetPoint())) Hlv1Sound(0, SOUND::MessageDismiss);
      break;
    default:
      break;
  }
  return view_ ? view_->View::HandleEvent(event) : S_OK;
}

HLVRESULT PreviewWindow::HandleMessage(UINT message, WPARAM w, LPARAM l) {
  // Comes before the check of window_, because after a normal close OnAnimatorStop has already
  // cleared that pointer and the animator and the binding would otherwise stay behind.
  if (message == DESTROY) {
    player_.Halt();
    if (Animator* animator = animator_) {
      animator_ = nullptr;
      animator->Destroy();
    }
    if (bound_) {
      bound_ = false;
      Hlv1UnbindEvent(static_cast<IEventHandler*>(this), EVENT::STATE, &g_module);
    }
    return S_OK;
  }
  if (!window_) return E_FAIL;
  Hold<IMessageHandler> self(this);
  switch (message) {
    case msg::kShowWindow:
      if (w != 0) {
        Open();
        if (animation_) player_.Play(window_, canvas_, animation_.get());
      } else {
        player_.Pause();
      }
      break;
    case msg::kLButtonUp: {
      const Point point{hlv::platform::LowSigned(static_cast<std::uintptr_t>(l)),
                        hlv::platform::HighSigned(static_cast<std::uintptr_t>(l))};
      // Ctrl as it was at the click, not when the click is handled.
      controlAtClick_ = (w & mk::kControl) != 0;
      const HLVRESULT result = window_->HandleMessage(message, w, l);
      // The play button's click is its own: Ctrl + play keeps the preview.
      if (window_ && !window_->IsDragging() && !OnPlayButton(point)) Close();
      // The window has had this message by now; going on to the call at the end would hand it over
      // twice.
      return result;
    }
    case msg::kMouseWheel:
      if (animator_) {
        // Set before End, so that a stop it reports cannot take the CLOSING branch and destroy the
        // window. It also lets a click close the preview while the zoom runs.
        state_ = IDLE;
        animator_->End();
        animator_->ClearAnimate();
        const float z = window_->GetTranslate().z;
        // The wheel's turn is the signed high word: 120 lowers z by 120, and 0xFF88 is -120 and
        // raises it. Without the 16-bit cast the latter would count as 65416.
        Zoom(z, z - static_cast<std::int16_t>((w >> 16) & 0xFFFF), 250);
        animator_->Start();
      }
      break;
    case msg::kMouseEntered:
    case msg::kMouseLeft:
      // While the button is hidden OnPlayButton answers false, so a click anywhere then closes the
      // preview.
      if (playButton_) playButton_->GetView()->Show(message == msg::kMouseEntered);
      break;
    default:
      break;
  }
  return window_ ? window_->HandleMessage(message, w, l) : E_FAIL;
}

}  // namespace ImageWidget
