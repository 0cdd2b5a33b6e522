// The 3D launcher's input: the window under the pointer found by picking
// takes mouse messages at its own pixel, with hover, focus and capture
// kept here; a right drag on empty space zooms the camera.
#include <cmath>

#include "helvar/Resources.h"
#include "helvar/ui/Constants.h"
#include "helvar/ui/Window.h"
#include "platform/session/ProcessFacts.h"
#include "shell/desktop/Launcher.h"
#include "shell/desktop/LauncherCamera.h"
#include "shell/engine/RayHitObject.h"
#include "shell/engine/RenderObjectGL.h"

namespace Helvar {
namespace UI {

namespace {

namespace msg = hlv::platform::msg;

constexpr UINT kPaint = 15;
constexpr UINT kPower = 72;
constexpr UINT kPowerBroadcast = 536;
constexpr UINT kNcMouseLeave = 674;
// The system tick the moves are counted in.
constexpr std::uint32_t kMoveQuantumMs = 16;

LPARAM PointParam(const Point& p) { return hlv::platform::MakeLParam(p.x, p.y); }

// Swaps a held window reference without sending messages. The new window is referenced before the
// old one is released, so passing the window already held is harmless, and the field is empty
// while Release runs.
void Replace(Window*& field, Window* window) {
  if (window) window->AddRef();
  if (Window* old = field) {
    field = nullptr;
    old->Release();
  }
  field = window;
}

}  // namespace

// Turns a point in the launcher into a pixel of the window, by a ray through the window's object
// and the texture coordinates where it hits. False, with the point untouched, for a hidden or
// transparent window, a miss, or a pixel that the engine's hit test rejects.
bool Launcher::CollisionPosition(RenderEngine& engine, Window* window, Point& point) {
  RenderObject* object = window ? window->GetContext() : nullptr;
  if (!object || !window->IsShown() || window->IsTransparent()) return false;
  Vector origin{}, far{};
  float u = 0, v = 0;
  if (!engine.GetPickRay(object, point.x, point.y, origin, far) || !RayHitObject(&engine, object, origin, far, &u, &v))
    return false;
  const RenderObjectGL* texture = RenderObjectGL::From(object);
  if (!texture) return false;
  const auto cw = static_cast<std::int32_t>(texture->width), ch = static_cast<std::int32_t>(texture->height);
  const auto x = static_cast<std::int32_t>(u * static_cast<float>(cw));
  const auto row = static_cast<std::int32_t>(v * static_cast<float>(ch));
  // A hit at the far edge, u or v equal to 1, falls one past the last pixel and is refused here.
  if (x < 0 || row < 0 || x >= cw || row >= ch || !engine.HitTest(object, x, row)) return false;
  // Texture rows run bottom-up: row 0 is the window's last pixel row.
  point = Point{x, ch - 1 - row};
  return true;
}

// Gives a captured window positions even when the pointer is off it. A direct hit is used as it
// is; otherwise the picking sphere is hit and its pixel is expressed relative to the window, so
// the result may lie outside the window's bounds.
bool Launcher::CollisionCapture(RenderEngine& engine, Window* window, Point& point) {
  Point local = point;
  if (CollisionPosition(engine, window, local)) {
    point = local;
    return true;
  }
  RenderObject* object = window ? window->GetContext() : nullptr;
  const RenderObjectGL* own = RenderObjectGL::From(object);
  const RenderObjectGL* sphere = RenderObjectGL::From(engine.GetPickingSphere());
  if (!own || !sphere || !window->IsShown() || window->IsTransparent()) return false;
  Vector origin{}, far{};
  float u = 0, v = 0;
  if (!engine.GetPickRay(engine.GetPickingSphere(), point.x, point.y, origin, far) ||
      !RayHitObject(&engine, engine.GetPickingSphere(), origin, far, &u, &v))
    return false;
  const std::uint32_t sw = sphere->width, sh = sphere->height;
  // The window is taken as centred on the sphere's texture. For a sphere of 2048 x 1024 and a
  // window of 200 x 100, u = v = 0.5 gives (1024 - 924, 512 - 462) = (100, 50), the window's
  // middle.
  point = Point{static_cast<std::int32_t>(std::trunc(sw * u)) - static_cast<std::int32_t>((sw - own->width) / 2),
                static_cast<std::int32_t>(std::trunc(sh - sh * v)) - static_cast<std::int32_t>((sh - own->height) / 2)};
  return true;
}

// The first window hit wins, and the point becomes that window's pixel. On a miss it keeps its
// value. The root itself is not tested.
Window* Launcher::PickWindow(RenderEngine& engine, Point& point) {
  if (!root_) return nullptr;
  // Front to back: down the ring from the root's lower neighbour.
  for (Window* window = root_->GetLower(); window != root_; window = window->GetLower()) {
    // A fresh copy for each window, as every test starts from the launcher's point.
    Point local = point;
    if (CollisionPosition(engine, window, local)) {
      point = local;
      return window;
    }
  }
  return nullptr;
}

void Launcher::DoHoverWindow(Window* window, int x, int y) {
  if (window == hoverWindow_) return;
  // The old window hears of the leave while its reference is still held.
  if (hoverWindow_) hoverWindow_->ProcessMessage(msg::kMouseLeft, 0, static_cast<LPARAM>(-1));
  Replace(hoverWindow_, window);
  // Masking x keeps a negative value out of the upper half, where y goes: -5 becomes 0xFFFB.
  if (window) window->ProcessMessage(msg::kMouseEntered, 0, static_cast<LPARAM>((y << 16) | (x & 0xFFFF)));
}

// The old window gets its message while focusWindow_ still names it, and the new one only after
// the field has changed. Null just takes the focus away.
void Launcher::DoFocusWindow(Window* window, WPARAM toOld, WPARAM toNew) {
  if (window == focusWindow_) return;
  if (focusWindow_) focusWindow_->ProcessMessage(msg::kKillFocus, toOld, 0);
  Replace(focusWindow_, window);
  if (window) window->ProcessMessage(msg::kSetFocus, toNew, 0);
}

// The old holder is told that it loses the capture; the new one gets no message. Null ends the
// capture.
void Launcher::DoCaptureWindow(Window* window) {
  if (window == captureWindow_) return;
  if (captureWindow_) captureWindow_->ProcessMessage(msg::kCaptureChanged, 0, 0);
  Replace(captureWindow_, window);
}

// Focus among scene windows is kept here only in the 3D modes, so the 2D mode answers E_FAIL.
HLVRESULT Launcher::FocusWindow(Window* window) {
  if (!IsRenderMode()) return E_FAIL;
  DoFocusWindow(window, 0, 0);
  return S_OK;
}

HLVRESULT Launcher::CaptureWindow(Window* window) {
  if (!IsRenderMode()) return E_FAIL;
  DoCaptureWindow(window);
  return S_OK;
}

// Drops the references without telling the windows, for when the scene itself goes away.
void Launcher::ReleaseSceneWindows() {
  Replace(hoverWindow_, nullptr);
  Replace(focusWindow_, nullptr);
  Replace(captureWindow_, nullptr);
  zooming_ = false;
}

void Launcher::ZoomCamera(RenderEngine& engine, float startZ, int delta) {
  // The distance is added to the z at the start of the drag, not to the present z, so repeated
  // moves do not add up: a start of 0 and a delta of 40 give 40 each time, within the zoom's
  // range.
  cameraPosition_.z = ClampZoom(static_cast<float>(delta) + startZ, engine.GetCameraDistance());
  ApplyCamera();
}

// Returns true when the message is finished here and false when the caller should go on with it.
// `taken` separately reports input used by the scene. Mouse messages go to the captured window
// first, then to the picked one, and what hits neither moves the hover, the focus or the zoom.
bool Launcher::RouteSceneMessage(UINT message, WPARAM w, LPARAM l, bool& taken) {
  RenderEngine* engine = RenderEngine::GetInstance();
  taken = false;
  if (!root_ || !engine || !IsRenderMode()) return false;
  auto firstHit = [&](Point& point) { return PickWindow(*engine, point); };
  switch (message) {
    case msg::kContextMenu: {
      // The menu request is dropped while the right button is zooming.
      if (zooming_) return true;
      Point point{hlv::platform::LowSigned(l), hlv::platform::HighSigned(l)};
      if (captureWindow_) {
        if (CollisionCapture(*engine, captureWindow_, point)) captureWindow_->ProcessMessage(message, w, PointParam(point));
      } else if (Window* hit = firstHit(point)) {
        if (hit->IsEnabled()) hit->ProcessMessage(message, w, PointParam(point));
      }
      taken = true;
      return true;
    }
    case kPaint:
      // A hidden scene costs nothing: the show message renders the first
      // frame of the next show.
      if (!g_modal_reference && IsShown()) RenderLauncher(*engine, mode_);
      return true;
    case msg::kShowWindow:
      if (w != 0 && !g_modal_reference) RenderLauncher(*engine, mode_);
      // False even after rendering, so the caller still handles the show.
      return false;
    case msg::kKillFocus:
      // Sent directly so that the window receives the original parameter, which names where the
      // focus went. Capture ends along with the focus.
      if (focusWindow_) focusWindow_->ProcessMessage(msg::kKillFocus, w, 0);
      Replace(focusWindow_, nullptr);
      DoCaptureWindow(nullptr);
      return true;
    case kPower:
    case kPowerBroadcast:
      for (Window* window = root_->GetLower(); window != root_; window = window->GetLower())
        window->ProcessMessage(message, w, l);
      return true;
    case kNcMouseLeave:
    case msg::kMouseLeft:
      DoHoverWindow(nullptr, 0, 0);
      return true;
    case msg::kRButtonUp:
      // The release that ends a zoom is not passed to a window that happens to lie under the
      // pointer.
      if (zooming_) {
        zooming_ = false;
        taken = true;
        return true;
      }
      break;
    default:
      break;
  }
  if (message >= msg::kKeyDown && message <= 264) {
    // Without a focused window the key is still reported as handled.
    if (focusWindow_) focusWindow_->ProcessMessage(message, w, l);
    return true;
  }
  if (message < msg::kMouseMove || message > msg::kXButtonDblClk) return false;

  Point point{hlv::platform::LowSigned(l), hlv::platform::HighSigned(l)};
  if (message == msg::kMouseMove) {
    const std::uint32_t tick = hlv::platform::MonotonicTickMs() / kMoveQuantumMs;
    // At most one move per 16 ms step is processed in full: ticks 1000 and 1007 both give 62,
    // while 1008 gives 63. The others only update the engine's cursor.
    if (tick == lastMoveTick_) {
      engine->cursorX = static_cast<float>(point.x);
      engine->cursorY = static_cast<float>(point.y);
      return true;
    }
    lastMoveTick_ = tick;
    // Upward is positive: a press at y = 500 and a move to 460 give a delta of 40. A move without
    // the right button ends the zoom below, which covers a release that never arrived here.
    if (zooming_ && (w & hlv::platform::mk::kRButton)) {
      ZoomCamera(*engine, zoomStartZ_, zoomStartY_ - point.y);
      return true;
    }
    zooming_ = false;
    FollowPointer(point);
  }
  engine->cursorX = static_cast<float>(point.x);
  engine->cursorY = static_cast<float>(point.y);
  if (captureWindow_) {
    Point local = point;
    // A captured window that is disabled or cannot be mapped loses the capture, and the message
    // goes on to normal picking.
    if (captureWindow_->IsEnabled() && CollisionCapture(*engine, captureWindow_, local)) {
      captureWindow_->ProcessMessage(message, w, PointParam(local));
      taken = true;
      return true;
    }
    DoCaptureWindow(nullptr);
  }
  Point local = point;
  if (Window* hit = firstHit(local)) {
    taken = true;
    // A disabled window swallows what falls on it.
    if (!hit->IsEnabled()) return true;
    // Held because the handler may release the window, which is still needed for the hover and
    // focus changes below.
    hit->AddRef();
    hit->ProcessMessage(message, w, PointParam(local));
    if (message == msg::kMouseMove)
      DoHoverWindow(hit, local.x, local.y);
    else if (message == msg::kLButtonDown || message == msg::kRButtonDown || message == msg::kMButtonDown ||
             message == msg::kXButtonDown)
      DoFocusWindow(hit, 0, 0);
    hit->Release();
    return true;
  }
  switch (message) {
    case msg::kMouseMove:
      DoHoverWindow(nullptr, 0, 0);
      break;
    case msg::kRButtonDown:
      magnificationChanged_ = true;
      // The depth and the pointer's height at the press are the fixed base for the moves that
      // follow. The case then falls through, since a press on empty space also takes the focus
      // away.
      zoomStartZ_ = cameraPosition_.z;
      zooming_ = true;
      zoomStartY_ = point.y;
      [[fallthrough]];
    case msg::kLButtonDown:
    case msg::kMButtonDown:
    case msg::kXButtonDown:
      if (focusWindow_) focusWindow_->ProcessMessage(msg::kKillFocus, 0, 0);
      Replace(focusWindow_, nullptr);
      break;
    default:
      break;
  }
  // Reached when no window was hit, so the caller still sees presses and moves on empty space.
  return false;
}

}  // namespace UI
}  // namespace Helvar
