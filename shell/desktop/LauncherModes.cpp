// The launcher's settings, its presentation modes and its background.
#include <wx/display.h>

#include <algorithm>
#include <vector>

#include "helvar/CoreSettings.h"
#include "helvar/IConfig.h"
#include "helvar/Log.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/RenderEngine.h"
#include "helvar/ui/Window.h"
#include "shell/desktop/Launcher.h"
#include "shell/desktop/LauncherCamera.h"

namespace Helvar {
namespace UI {

namespace {

void Say(LOG::LEVEL level, const wchar_t* message) { Log::INSTANCE.Message(level, Log::TAG_CORE, L"%ls", message); }

}  // namespace

// The display mode counts only when launch mode is on; any value but 0 then selects the layered
// scene.
Launcher::MODE LauncherTargetMode(bool launchMode, std::int32_t displayMode) {
  if (!launchMode) return Launcher::LAYERED_2D;
  return displayMode != 0 ? Launcher::SCENE_LAYERED : Launcher::SCENE_OVER_WALLPAPER;
}

// Reads the settings into the members first, then changes mode or engine features, and places the
// camera last because its depth depends on the engine that results.
void Launcher::Config(IConfig& config) {
  namespace Appearance = CoreSettings::Appearance;
  namespace Graphic = CoreSettings::Graphic;
  auto byte = [&config](const CoreSettings::LongSetting& setting) {
    return static_cast<std::uint8_t>(setting.Read(config));
  };
  features_.reserved1 = 1;
  features_.textureFilter = byte(Graphic::TextureFiltering);
  features_.multiSampling = byte(Graphic::MultiSampling);
  features_.analogFilter = byte(Appearance::AnalogFilter);
  features_.motionBlur = byte(Appearance::MotionBlur);
  features_.stereoMode = static_cast<std::uint32_t>(Graphic::StereoMode.Read(config));
  features_.stereoSideMode = static_cast<std::uint32_t>(Graphic::StereoSideMode.Read(config));
  // The engine's first byte scales the eyes' offset and its second places
  // the depth of zero disparity: each setting acts as its name says.
  features_.zeroParallax = byte(Graphic::StereoEyeSeparation);
  features_.eyeSeparation = byte(Graphic::StereoZeroParallax);
  const auto adapter = static_cast<std::uint32_t>(Graphic::VideoAdapter.Read(config));
  const bool launchMode = Appearance::LaunchMode.Read(config);
  const std::int32_t displayMode = launchMode ? Graphic::DisplayMode.Read(config) : 0;
  launchType_ = Appearance::LaunchType.Read(config);
  // Only the alpha comes from the setting, cut to its low byte; the canvas keeps its colour.
  if (canvas_) {
    Color background = canvas_->GetBackgroundColor();
    background.alpha = static_cast<std::uint8_t>(Appearance::BackgroundDensity.Read(config) & 0xFF);
    canvas_->SetBackgroundColor(background);
  }
  s_followCursor = Appearance::CameraFollowCursor.Read(config);
  s_breathCamera = Appearance::CameraBreath.Read(config);
  s_touchFriendly = CoreSettings::General::TouchFriendly.Read(config);
  s_lockLauncher = CoreSettings::General::LockingMode.Read(config);

  const MODE target = LauncherTargetMode(launchMode, displayMode);
  RenderEngine* engine = RenderEngine::GetInstance();
  // The running scene is kept when neither mode nor adapter changes, and just its features are
  // updated. Without an engine this test fails, so the switch runs even when the target equals the
  // current mode.
  if (target == mode_ && engine && engine->GetAdapter() == adapter)
    engine->SetFeatures(features_);
  else
    SwitchMode(target, adapter);
  // Fetched again because SwitchMode may have cleaned up the engine the earlier pointer named.
  if ((engine = RenderEngine::GetInstance()) != nullptr && IsRenderMode()) {
    cameraPosition_.z = CameraZFromMagnification(Appearance::Magnification.Read(config), engine->GetCameraDistance());
    ApplyCamera();
  }
  // Leaves the background fully transparent after a change of settings, whichever mode is now
  // active.
  TransparentBackground(0);
}

// Returns true once the target mode is running. A failure ends in two log lines, the reason as a
// warning and then a general error.
bool Launcher::SwitchMode(MODE target, std::uint32_t adapter) {
  Log& log = Log::INSTANCE;
  log.Message(LOG::DEBUG, Log::TAG_CORE, L"Switching launcher mode...");
  log.Message(LOG::DEBUG, Log::TAG_CORE, L"Current mode = %d", static_cast<int>(mode_));
  log.Message(LOG::DEBUG, Log::TAG_CORE, L"Target mode = %d", static_cast<int>(target));

  Size size{0, 0};
  // Before the first mode there is no canvas size to carry over, so the default display's size is
  // used.
  if (mode_ == NONE) {
    const wxRect primary = wxDisplay().GetGeometry();
    size = Size{primary.width, primary.height};
  } else {
    size = canvasSize_;
  }
  // How far the display space lies to the right of the window's left edge. With the space at 0 and
  // the window at -1280 it is 1280, and the 2D branch shifts the windows by -1280.
  const int offset = displaySpace_.x - windowPosition_.x;

  const wchar_t* reason = nullptr;
  switch (target) {
    case LAYERED_2D:
      // Tried before anything of the scene is torn down, so a refused size leaves the present mode
      // as it was.
      if (!ResizeCanvas(size)) {
        reason = L"Cannot resize launcher canvas.";
        break;
      }
      // Forces the canvas rows to be sent again even if its size did not change.
      canvasStaged_ = false;
      PushCanvas(GetBackground().alpha);
      // The scene windows held for input and the drop target go before the engine does.
      ReleaseSceneWindows();
      SetDropTarget(nullptr);
      RenderEngine::Cleanup();
      if (root_ && Failed(root_->EnableRenderMode(false, true)))
        Say(LOG::WARNING, L"Cannot enable 2D mode for root window.");
      OffsetWindows(Point{-offset, 0});
      // PushCanvas above may only have queued the staging; the queued call runs later and finds
      // this mode already set.
      mode_ = LAYERED_2D;
      return true;
    case SCENE_OVER_WALLPAPER:
    case SCENE_LAYERED:
      // StartScene returns null on success and otherwise the text to log.
      reason = StartScene(target, adapter, size, offset);
      if (!reason) return true;
      break;
    default:
      reason = L"Invalid launcher mode.";
      break;
  }
  Say(LOG::WARNING, reason);
  Say(LOG::ERROR, L"Failed to switch target mode.");
  return false;
}

// Sets the size the canvas stands for while its bitmap stays at most one row high: 1920 x 1080 is
// kept as 1920 x 1. On failure canvasSize_ keeps its old value.
bool Launcher::ResizeCanvas(const Size& size) {
  if (!canvas_) return false;
  // Refused as a bitmap of the whole size would be, though only a row of
  // it is kept.
  if (!Bitmap::Holds(size.width, size.height)) return false;
  if (Failed(canvas_->SetSize(Size{size.width, std::min(size.height, 1)}))) return false;
  // Compares the full size, so a change of height alone also clears the row and has it sent again.
  if (canvasSize_ != size) {
    canvasSize_ = size;
    canvasStaged_ = false;
    const Color background = canvas_->GetBackgroundColor();
    Color opaque = background;
    // The row is cleared with an opaque colour because the opacity is applied when the canvas is
    // pushed. The background's own alpha is put back straight after.
    opaque.alpha = 255;
    canvas_->SetBackgroundColor(opaque);
    canvas_->Clear();
    canvas_->SetBackgroundColor(background);
  }
  return true;
}

hlv::platform::PixelView Launcher::CanvasPicture() const {
  // A row step of 0 makes the single stored row serve for the full height.
  return hlv::platform::PixelView{canvas_->GetBitmap().GetPixels(), canvasSize_.width, canvasSize_.height, 0};
}

// Sets the background's opacity by one of three routes: the engine's clear colour in a 3D mode,
// the captured desktop while the launcher is shown, or else the plain canvas.
void Launcher::TransparentBackground(std::uint8_t alpha) {
  if (RenderEngine* engine = IsRenderMode() ? RenderEngine::GetInstance() : nullptr) {
    Color background = GetBackground();
    background.alpha = alpha;
    // Only the colour handed to the engine carries this alpha; the canvas background is left
    // alone.
    engine->SetBackgroundColor(PremultipliedColour(background));
    return;
  }
  if (!canvas_) return;
  if (backdrop_.IsCaptured() && IsShown()) {
    // No compositor blends the window with the desktop: the launcher shows
    // the desktop it covers, dimmed by the background itself.
    PushBackdrop(alpha, wxPoint(windowPosition_.x, windowPosition_.y));
    return;
  }
  PushCanvas(alpha);
}

void Launcher::PushBackdrop(std::uint8_t alpha, const wxPoint& at) {
  // The window now holds the blended picture instead of the canvas, so the next StageCanvas must
  // send all rows.
  canvasStaged_ = false;
  backdrop_.Push(*this, CanvasPicture(), alpha, at);
}

void Launcher::PushCanvas(std::uint8_t alpha) {
  // Before the first show, staging is put off and repeated calls are merged into one. Calls with
  // alpha 0 and then 128 queue a single staging, which uses 128.
  if (!canvasStaged_ && !shownBefore_ && !IsShown()) {
    stagingAlpha_ = alpha;
    if (stagingQueued_) return;
    stagingQueued_ = true;
    // Runs once the start has ended; a show that came first staged the
    // canvas itself (or showed something else), and a 3D mode has no canvas
    // to show.
    CallAfter([this] {
      stagingQueued_ = false;
      if (!canvasStaged_ && !IsShown() && mode_ == LAYERED_2D) StageCanvas(stagingAlpha_);
    });
    return;
  }
  StageCanvas(alpha);
}

void Launcher::StageCanvas(std::uint8_t alpha) {
  // Once the window holds the canvas, an empty row range is enough to change its position and
  // opacity without sending pixels.
  const bool send = !canvasStaged_;
  if (!UpdateLayered(CanvasPicture(), windowPosition_.x, windowPosition_.y, alpha,
                     send ? hlv::platform::kAllRows : hlv::platform::RowRange{0, 0})) {
    // After a failure the window's content is not relied on, and the next attempt sends all rows.
    canvasStaged_ = false;
    return;
  }
  canvasStaged_ = true;
}

// Walks the tree with its own stack instead of recursion. The root is moved by the offset too, and
// the moves are collected in one batch.
void Launcher::OffsetWindows(const Point& offset) {
  if (!root_) return;
  WindowMoveBatch batch;
  std::vector<Window*> stack{root_};
  while (!stack.empty()) {
    Window* window = stack.back();
    stack.pop_back();
    for (Window* child = window->GetChild(); child; child = child->GetNext()) stack.push_back(child);
    window->DeferWindowOffset(&batch, offset);
  }
}

}  // namespace UI
}  // namespace Helvar
