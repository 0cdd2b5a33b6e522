// The display space: the scene slides sideways when a menu needs room past
// the screen's edge, and back when the menu goes.
#include <new>

#include "helvar/Resources.h"
#include "shell/desktop/Launcher.h"
#include "shell/desktop/LauncherAnimations.h"
#include "shell/displayspace/DisplaySpace.h"

namespace Helvar {
namespace UI {

namespace {

constexpr std::uint32_t kSlideMs = 400;
constexpr std::uint32_t kPanMs = 500;

}  // namespace

bool Launcher::CanMoveDisplaySpace() const { return state_ != HIDING && mode_ != NONE && IsShown(); }

Rect Launcher::WindowRect() const {
  // The window is as large as its canvas.
  return Rect{windowPosition_.x, windowPosition_.y, canvasSize_.width, canvasSize_.height};
}

bool Launcher::RequestDisplaySpace(const Rect& wanted) {
  if (!CanMoveDisplaySpace()) return false;
  SlideScene(UI::RequestDisplaySpace(displaySpace_, WindowRect(), wanted, HLV_FACTOR_SCALE));
  return true;
}

bool Launcher::DiscardDisplaySpace(const Rect& released) {
  if (!CanMoveDisplaySpace()) return false;
  SlideScene(UI::DiscardDisplaySpace(displaySpace_, WindowRect(), released));
  return true;
}

void Launcher::SlideScene(const DisplaySlide& slide) {
  if (!slide.move || !mainAnimator_) return;
  // A slide still running jumps to its end: the new one starts from there.
  mainAnimator_->End();
  mainAnimator_->ClearAnimate();
  Animate* step = nullptr;
  RenderEngine* engine = IsRenderMode() ? RenderEngine::GetInstance() : nullptr;
  if (engine)
    step = new (std::nothrow) LauncherSteps::PanAnimate(kPanMs, baseOffset_.y,
                                                       static_cast<float>(-slide.to) * engine->GetPixelAngle(), this);
  else
    step = new (std::nothrow) LauncherSteps::SlideAnimate(kSlideMs, Point{slide.from, 0}, Point{slide.to, 0}, this);
  if (step) {
    mainAnimator_->AddAnimate(step, true);
    step->Release();
  }
  mainAnimator_->Start();
}

}  // namespace UI
}  // namespace Helvar
