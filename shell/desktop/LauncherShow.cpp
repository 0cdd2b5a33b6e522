// Showing and hiding the launcher, and what asks for it: the hotkey, a
// change of the displays, the close request.
#include <wx/intl.h>
#include <wx/window.h>

#include "helvar/Core.h"
#include "helvar/CoreSettings.h"
#include "helvar/IConfig.h"
#include "helvar/Resources.h"
#include "helvar/SoundManager.h"
#include "helvar/ThemeManager.h"
#include "helvar/ITheme.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/Constants.h"
#include "helvar/ui/UIManager.h"
#include "helvar/ui/Window.h"
#include "platform/focus/Activate.h"
#include "shell/desktop/Launcher.h"
#include "shell/desktop/LauncherAnimations.h"
#include "shell/desktop/LauncherCamera.h"

namespace Helvar {
namespace UI {

namespace {

constexpr std::uint32_t kShowMs = 250;
constexpr std::uint32_t kHideMs = 400;

void PlaySound(SOUND::TYPE type) {
  if (SoundManager* sounds = SoundManager::GetInstance()) sounds->Play(type);
}

ITheme* CurrentTheme() {
  ThemeManager* themes = ThemeManager::GetInstance();
  return themes ? themes->GetTheme() : nullptr;
}

HLVRESULT AskExit() {
  UIManager* manager = UIManager::GetInstance();
  if (!manager) return wxID_YES;
  return manager->ShowMessageBox(nullptr, _("Are you sure to exit ?").wc_str(), L"Alert", 0x800A);
}

void ShutdownCore() {
  if (Core* core = Core::GetInstance()) core->Shutdown();
}

// Where the launcher opens on the display: the left edge, the centre, the
// last column of the right edge, or the pointer.
Point LaunchPoint(std::int32_t type, const wxRect& display, const wxPoint& mouse) {
  switch (type) {
    case 1: return Point{display.x, display.y + display.height / 2};
    case 2: return Point{display.x + display.width / 2, display.y + display.height / 2};
    case 3: return Point{display.x + display.width - 1, display.y + display.height / 2};
    default: return Point{mouse.x, mouse.y};
  }
}

}  // namespace

void Launcher::OnShow(wxShowEvent& event) {
  if (!event.IsShown()) {
    // Nothing of the last picture may flash up at the next show.
    TransparentBackground(0);
    return;
  }
  shownBefore_ = true;
  if (IsShown()) ShowSequence();
  Show(true);
  Raise();
}

void Launcher::ShowSequence() {
  const ShowFacts facts = showFacts_;
  showFacts_ = ShowFacts{};
  if (s_input && facts.stackingLost) s_input->RepairStacking();
  SetOrderZ(kTopLevel);
  hlv::platform::ActivateWindow(*this, showTimestamp_, true);
  showTimestamp_ = 0;
  SetCursor(wxNullCursor);
  if (IsRenderMode()) {
    // A lost device is rebuilt by a new engine; without one the launcher
    // shows in 2D this time.
    RenderEngine* engine = RenderEngine::GetInstance();
    if (!engine || engine->TestDevice() < 0) {
      RenderEngine::Cleanup();
      if (!SwitchMode(mode_, 0)) SwitchMode(LAYERED_2D, 0);
    }
  }

  Point launchPoint{0, 0};
  if (facts.onDisplay) {
    const wxRect& area = facts.display;
    launchPoint = LaunchPoint(launchType_, area, facts.pointer);
    ResizeCanvas(Size{area.width, area.height});
    if (RenderEngine* engine = IsRenderMode() ? RenderEngine::GetInstance() : nullptr)
      engine->Resize(area.x, area.y, static_cast<std::uint32_t>(area.width), static_cast<std::uint32_t>(area.height));
    windowPosition_ = homePosition_ = Point{area.x, area.y};
    displaySpace_ = Rect{area.x, area.y, area.width, area.height};
    // The window takes the display's rectangle with its first picture.
    TransparentBackground(0);
    SetOrderZ(kTopLevel);
  }

  followOffset_ = Vector2F{0, 0};
  ApplyCamera();
  OffsetWindows(Point{HLV_RECT_ZERO.x, HLV_RECT_ZERO.y});
  SetBaseAngle(0);
  if (ITheme* theme = CurrentTheme()) theme->ShowLauncher(root_, displaySpace_, launchPoint);
  PlaySound(SOUND::LauncherPopup);
  Broadcast(0);

  state_ = SHOWING;
  if (!mainAnimator_) return;
  mainAnimator_->ClearAnimate();
  if (auto* fade = new (std::nothrow) LauncherSteps::FadeAnimate(kShowMs, 0, GetBackground().alpha, this))
    mainAnimator_->AddAnimate(fade, false);
  mainAnimator_->Start();
  if (IsRenderMode() && breathAnimator_) breathAnimator_->Start();
}

void Launcher::HideLauncher() {
  if (state_ != IDLE || !IsShown()) return;
  ShowWidgets(false);
  if (breathAnimator_) breathAnimator_->Stop();
  if (followAnimator_) followAnimator_->Stop();
  if (mainAnimator_) mainAnimator_->ClearAnimate();
  Broadcast(1);

  const int from = windowPosition_.x - displaySpace_.x;
  if (mainAnimator_) {
    Animate* scene = nullptr;
    if (IsRenderMode())
      scene = new (std::nothrow) LauncherSteps::PanAnimate(kHideMs, baseOffset_.y, baseOffset_.y + 0.5f, this);
    else
      scene = new (std::nothrow) LauncherSteps::SlideAnimate(kHideMs, Point{from, 0}, Point{from - displaySpace_.width / 2, 0}, this);
    if (scene) {
      mainAnimator_->AddAnimate(scene, true);
      scene->Release();
    }
    if (auto* fade = new (std::nothrow) LauncherSteps::FadeAnimate(kHideMs, GetBackground().alpha, 0, this)) {
      mainAnimator_->AddAnimate(fade, true);
      fade->Release();
    }
  }
  state_ = HIDING;
  if (magnificationChanged_) SaveMagnification();

  ThemeManager* themes = ThemeManager::GetInstance();
  if (themes && themes->GetLayoutRoot() && themes->GetTheme())
    themes->GetTheme()->SaveLauncher(themes->GetLayoutRoot(), themes);
  if (ITheme* theme = CurrentTheme()) theme->HideLauncher();
  PlaySound(SOUND::LauncherDismiss);
  if (mainAnimator_) mainAnimator_->Start();
}

void Launcher::SaveMagnification() {
  magnificationChanged_ = false;
  RenderEngine* engine = RenderEngine::GetInstance();
  Core* core = Core::GetInstance();
  IConfig* config = core ? core->GetConfig() : nullptr;
  if (!engine || !config) return;
  // At a height where the zoom has no range there is nothing to store.
  if (const auto magnification = MagnificationFromCameraZ(cameraPosition_.z, engine->GetCameraDistance())) {
    CoreSettings::Appearance::Magnification.Write(*config, *magnification);
    core->SaveConfig();
  }
}

void Launcher::OnAnimatorStop(bool) {
  if (state_ == SHOWING) {
    ShowWidgets(true);
  } else if (state_ == HIDING) {
    Show(false);
    if (UIManager* manager = UIManager::GetInstance()) manager->OnLauncherHidden();
    if (exitAfterHide_) (s_exit.shutdown ? s_exit.shutdown : &ShutdownCore)();
  }
  state_ = IDLE;
  exitAfterHide_ = false;
}

void Launcher::OnHotkey(wxKeyEvent& event) {
  if (g_modal_reference) return;
  const auto pressed = static_cast<std::uint32_t>(event.GetTimestamp());
  if (!IsShown()) {
    showTimestamp_ = showPress_ = pressed;
    Show(true);
    return;
  }
  // A press within the show animation's time after the press that showed
  // the launcher belongs to the show, even when a slow show (a loaded
  // machine, a busy window manager) let the animation end before this press
  // was taken: judged by when the user pressed, on the server's clock.
  const bool duringShow = showPress_ != 0 && pressed - showPress_ < kShowMs;
  if (state_ == IDLE && !duringShow) HideLauncher();
}

void Launcher::OnDisplayChanged(wxDisplayChangedEvent& event) {
  event.Skip();
  if (!g_modal_reference) HideLauncher();
}

bool Launcher::TakeClose(wxCloseEvent& event) {
  // Closing asks the user first; every way that does not go on to shut the
  // framework down vetoes, so that the caller learns the window stays.
  auto veto = [&event] {
    if (event.CanVeto()) event.Veto();
    return true;
  };
  if (!event.CanVeto() || g_modal_reference) return veto();
  PlaySound(SOUND::AlertPopup);
  if ((s_exit.ask ? s_exit.ask : &AskExit)() != wxID_YES) return veto();
  if (IsShown()) {
    // The framework goes down once the hide animation has ended; a hide
    // that cannot start now leaves the program running.
    exitAfterHide_ = true;
    HideLauncher();
    if (state_ != HIDING) {
      exitAfterHide_ = false;
      return veto();
    }
    return true;
  }
  (s_exit.shutdown ? s_exit.shutdown : &ShutdownCore)();
  return true;
}

}  // namespace UI
}  // namespace Helvar
