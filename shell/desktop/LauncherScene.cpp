// The 3D launcher's scene: switching to the render engine, the features and
// the camera, and the frame painted, rendered and presented.
#include <wx/app.h>
#include <wx/display.h>

#include <cstring>

#include "helvar/Log.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/Constants.h"
#include "helvar/ui/Window.h"
#include "platform/session/ProcessFacts.h"
#include "platform/session/Wallpaper.h"
#include "shell/desktop/Launcher.h"
#include "shell/desktop/LauncherAnimations.h"
#include "shell/desktop/LauncherWallpaper.h"
#include "shell/popups/ProgramPictures.h"
#include "ui/dnd/DropTargetAdapter.h"

namespace Helvar {
namespace UI {

namespace {

void Say(LOG::LEVEL level, const wchar_t* message) { Log::INSTANCE.Message(level, Log::TAG_CORE, L"%ls", message); }

}  // namespace

std::uint32_t PremultipliedColour(Color colour) {
  const std::uint32_t a = colour.alpha;
  return (a << 24) | ((colour.red * a >> 8) << 16) | ((colour.green * a >> 8) << 8) | (colour.blue * a >> 8);
}

const wchar_t* Launcher::StartScene(MODE target, std::uint32_t adapter, const Size& size, int offset) {
  const Bitmap wallpaper =
      target == SCENE_OVER_WALLPAPER ? LoadWallpaper(wxString::FromUTF8(hlv::platform::ReadWallpaperPath())) : Bitmap();
  RenderEngine* before = RenderEngine::GetInstance();
  if (!RenderEngine::Create(this, static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height),
                            RenderEngine::OPENGL, adapter))
    return L"Cannot initial render engine.";
  RenderEngine* engine = RenderEngine::GetInstance();
  if (!engine) return L"Cannot retrieve render engine.";
  if (normalCursor_.IsOk()) SetRenderCursor(*engine, normalCursor_);
  SetRenderBackground(*engine, wallpaper);
  engine->SetBackgroundColor(PremultipliedColour(GetBackground()));
  engine->SetFeatures(features_);
  baseOffset_.y = static_cast<float>(offset) * engine->GetPixelAngle();
  ApplyCamera();
  if (root_ && Failed(root_->EnableRenderMode(true, before == engine)))
    Say(LOG::WARNING, L"Cannot enable 3D mode for root window.");
  mode_ = target;
  if (!RenderLauncher(*engine, target)) Say(LOG::WARNING, L"Cannot render launcher.");
  SetDropTarget(CreateDropAdapter(this, &dropTarget_));
  return nullptr;
}

void Launcher::SetRenderBackground(RenderEngine& engine, const Bitmap& picture) {
  if (!picture.IsOk()) {
    engine.SetBackground(nullptr, 0, 0);
    return;
  }
  engine.SetBackground(picture.GetPixels(), static_cast<std::uint32_t>(picture.GetWidth()),
                       static_cast<std::uint32_t>(picture.GetHeight()));
}

void Launcher::SetRenderCursor(RenderEngine& engine, const Bitmap& cursor) {
  if (!cursor.IsOk()) return;
  engine.SetCursor(cursor.GetPixels(), static_cast<std::uint32_t>(cursor.GetWidth()),
                   static_cast<std::uint32_t>(cursor.GetHeight()));
}

void Launcher::ApplyCamera() {
  RenderEngine* engine = RenderEngine::GetInstance();
  if (!engine || !IsRenderMode()) return;
  cameraAngles_.x = baseOffset_.x + followOffset_.x;
  cameraAngles_.y = baseOffset_.y + followOffset_.y;
  engine->SetCamera(cameraPosition_, cameraAngles_);
}

void Launcher::SetBaseAngle(float angle) {
  baseOffset_.y = angle;
  ApplyCamera();
}

void Launcher::SetFollowOffset(const Vector2F& offset) {
  followOffset_ = offset;
  ApplyCamera();
}

void Launcher::BreathCamera(int axis, float value) {
  // A drag over the scene holds the camera still.
  if (!IsRenderMode() || !s_breathCamera || dropTarget_.Dragging()) return;
  (axis == 0 ? cameraPosition_.x : cameraPosition_.y) = value;
  ApplyCamera();
}

void Launcher::RedrawScene() {
  // The breath's camera moves give a frame on every tick already.
  if (IsRenderMode() && (!s_breathCamera || dropTarget_.Dragging())) InvalidateNativeWindow(this);
}

void Launcher::FollowPointer(const Point& point) {
  RenderEngine* engine = RenderEngine::GetInstance();
  if (!engine || !s_followCursor || !followAnimator_ || !followAnimate_) return;
  const std::uint32_t now = hlv::platform::MonotonicTickMs();
  if (now - lastFollowTick_ <= 100) return;
  // Stereo needs the larger turn to show depth.
  const float factor = features_.stereoMode != 0 ? 0.0005f : 0.00005f;
  followAnimate_->from = followOffset_;
  followAnimate_->to = Vector2F{static_cast<float>(point.y - static_cast<int>(engine->GetViewportHeight() / 2)) * factor,
                                static_cast<float>(point.x - static_cast<int>(engine->GetViewportWidth() / 2)) * factor};
  if (followAnimator_->IsPlaying()) {
    // A full second from now toward the new end.
    followAnimate_->state = Animate::RUNNING;
    followAnimate_->delay += now - lastFollowTick_;
    lastFollowTick_ = now;
  } else {
    followAnimate_->delay = 0;
    lastFollowTick_ = now;
    followAnimator_->Start();
  }
}

bool Launcher::RenderLauncher(RenderEngine& engine, MODE mode) {
  canvasStaged_ = false;
  renderList_.clear();
  renderList_.shrink_to_fit();
  if (root_) {
    // Back to front: the ring runs upwards from the root, the lowest level.
    for (Window* window = root_->GetUpper(); window != root_; window = window->GetUpper()) {
      if (!window->GetContext() || !window->IsShown()) continue;
      window->ProcessMessage(15, 0, 0);
      renderList_.push_back(window->GetContext());
    }
  }
  if (mode != SCENE_OVER_WALLPAPER && mode != SCENE_LAYERED) return false;
  const RenderList list{static_cast<std::uint32_t>(renderList_.size()), renderList_.data()};
  const bool rendered = engine.Render(list, false);
  const RenderFrame* frame = engine.GetDC(true);
  if (!frame) return false;
  PresentFrame(*frame, mode);
  engine.ReleaseDC(frame);
  // While the camera moves every tick, a frame that outlasts the tick leaves
  // the toolkit no idle time, where it hands out queued events (the
  // hotkey's among them): they go out after each frame.
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
  return rendered;
}

void Launcher::PresentFrame(const RenderFrame& frame, MODE mode) {
  const int width = static_cast<int>(frame.width), height = static_cast<int>(frame.height);
  const wxPoint at(windowPosition_.x, windowPosition_.y);
  const bool composited = surface_mode() == hlv::platform::SurfaceMode::kComposited;
  if (mode == SCENE_LAYERED && (composited || backdrop_.IsCaptured())) {
    // The picture from its bottom row upwards, without a copy.
    const auto* bottom = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(frame.pixels) +
                                                                std::ptrdiff_t(height - 1) * frame.stride);
    const hlv::platform::PixelView rows{bottom, width, height, -frame.stride};
    // Without a compositor the scene lies over the desktop picture taken at
    // the show.
    if (composited)
      Push(rows, at, 255);
    else
      backdrop_.Push(*this, rows, 255, at);
    return;
  }
  // Over the wallpaper the frame is the window's whole picture.
  if (presented_.GetWidth() != width || presented_.GetHeight() != height) presented_ = Bitmap(width, height);
  if (!presented_.IsOk()) return;
  std::uint32_t* out = presented_.GetPixels();
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(frame.pixels) +
                                                             std::ptrdiff_t(y) * frame.stride);
    std::memcpy(out + std::size_t(height - 1 - y) * width, row, std::size_t(width) * 4);
  }
  const std::size_t count = std::size_t(width) * height;
  for (std::size_t i = 0; i < count; ++i) out[i] |= 0xFF000000u;
  Push(hlv::platform::PixelView{out, width, height, width * 4}, at, 255);
}

}  // namespace UI
}  // namespace Helvar
