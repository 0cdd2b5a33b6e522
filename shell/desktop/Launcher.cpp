#include "shell/desktop/Launcher.h"

#include <climits>
#include <new>

#include <wx/display.h>

#include "helvar/Core.h"
#include "helvar/CoreSettings.h"
#include "helvar/Event.h"
#include "helvar/EventManager.h"
#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/Constants.h"
#include "helvar/ui/Window.h"
#include "platform/display/DisplayChanges.h"
#include "platform/focus/Activate.h"
#include "platform/hotkey/GlobalHotkey.h"
#include "shell/desktop/LauncherAnimations.h"
#include "shell/popups/ProgramPictures.h"

namespace Helvar {
namespace UI {

Launcher* Launcher::INSTANCE = nullptr;
bool Launcher::s_followCursor = true;
bool Launcher::s_breathCamera = true;
bool Launcher::s_touchFriendly = false;
bool Launcher::s_lockLauncher = false;
LauncherInput* Launcher::s_input = nullptr;
LauncherExitSteps Launcher::s_exit;

namespace {

void Say(LOG::LEVEL level, const wchar_t* message) { Log::INSTANCE.Message(level, Log::TAG_CORE, L"%ls", message); }

}  // namespace

// Made at the size of the display it covers: made without one, the toolkit
// would first ask the desktop for its work area.
Launcher::Launcher()
    : WindowImpl(nullptr, L"ZAQ Utils - Launcher", wxDefaultPosition, wxDisplay().GetGeometry().GetSize()) {
  // The launcher is the program's face: it belongs on the task bar.
  SetToolWindow(false);
  // The menus, panels, widgets, boxes and pop-ups above its level stay
  // above it, even where the window manager lifts it over the above band.
  SetBandOwner(this, kTopLevel);
  Bind(wxEVT_SHOW, &Launcher::OnShow, this);
  Bind(wxEVT_HOTKEY, &Launcher::OnHotkey, this, 0);
  Bind(wxEVT_DISPLAY_CHANGED, &Launcher::OnDisplayChanged, this);
  hlv::platform::WatchDisplayChanges(*this);

  mainAnimator_ = Animator::CreateInstance(this, &HLV_MODULE);
  breathAnimator_ = Animator::CreateInstance(nullptr, &HLV_MODULE);
  followAnimator_ = Animator::CreateInstance(nullptr, &HLV_MODULE);
  followAnimate_ = new (std::nothrow) LauncherSteps::FollowAnimate(1000, this);
  if (followAnimator_ && followAnimate_) followAnimator_->AddAnimate(followAnimate_, true);
  if (breathAnimator_) {
    using LauncherSteps::BreathAnimate;
    namespace step = LauncherSteps::LAUNCHER_STEP;
    for (Animate* breath : {static_cast<Animate*>(new (std::nothrow) BreathAnimate(step::BREATH_X, 0, 7000, -1.0f, 2.0f, this)),
                            static_cast<Animate*>(new (std::nothrow) BreathAnimate(step::BREATH_Y, 1, 5000, -3.0f, 5.0f, this)),
                            static_cast<Animate*>(new (std::nothrow) LauncherSteps::RedrawAnimate(this))})
      if (breath) breathAnimator_->AddAnimate(breath, false);
  }
  canvas_ = Canvas::CreateInstance(Size{0, 0}, &HLV_MODULE);
  root_ = Window::CreateInstance(nullptr, Point{HLV_RECT_ZERO.x, HLV_RECT_ZERO.y},
                                 Size{HLV_RECT_ZERO.width, HLV_RECT_ZERO.height}, L"Launcher Root Window", &HLV_MODULE);
  SetMessageProcessor(this);
  features_.reserved1 = 1;
  features_.textureFilter = 2;
  features_.analogFilter = 2;
  normalCursor_ = LoadProgramPicture(kCursorPictures[0]);
  activeCursor_ = LoadProgramPicture(kCursorPictures[1]);
  if (canvas_) canvas_->SetBackgroundColor(Color{0});
  if (root_) root_->SetOrderZ(INT_MIN);
  SwitchMode(LAYERED_2D, 0);
  // Once the start has ended: the first show's activation then finds its
  // question about the window manager answered.
  CallAfter([] { hlv::platform::PrepareActivation(); });
}

Launcher::~Launcher() {
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"Launcher", L"Launcher");
  hlv::platform::UnwatchDisplayChanges(*this);
  SetMessageProcessor(nullptr);
  // The toolkit window's adapter refers to the embedded drop target.
  SetDropTarget(nullptr);
  ReleaseSceneWindows();
  if (mainAnimator_) mainAnimator_->Destroy();
  if (breathAnimator_) breathAnimator_->Destroy();
  if (followAnimator_) followAnimator_->Destroy();
  if (followAnimate_) followAnimate_->Release();
  if (root_) root_->Destroy();
  if (canvas_) canvas_->Release();
  RenderEngine::Cleanup();
}

bool Launcher::Initial() {
  Say(LOG::INFORMATION, L"Initializing launcher...");
  if (INSTANCE) {
    Say(LOG::WARNING, L"Launcher already initialized.");
    return true;
  }
  INSTANCE = new (std::nothrow) Launcher();
  if (!INSTANCE) {
    Say(LOG::ERROR, L"Launcher not initialized.");
    return false;
  }
  Say(LOG::INFORMATION, L"Launcher initialized.");
  return true;
}

void Launcher::Cleanup() {
  Say(LOG::INFORMATION, L"Cleaning up launcher...");
  Launcher* launcher = INSTANCE;
  INSTANCE = nullptr;
  if (!launcher) return;
  // The root tree (the theme's menus, items and their pictures) goes now,
  // while the UI manager still frees destroyed windows; the launcher's own
  // window may be deleted only after the main loop has ended.
  if (Window* root = launcher->root_) {
    launcher->root_ = nullptr;
    root->Destroy();
  }
  launcher->DestroyWhenIdle();
}

void Launcher::EnterLockMode(bool lock) {
  if (lock == s_lockLauncher) return;
  s_lockLauncher = lock;
  Core* core = Core::GetInstance();
  IConfig* config = core ? core->GetConfig() : nullptr;
  if (!config) return;
  CoreSettings::General::LockingMode.Write(*config, lock);
  core->SaveConfig();
}

bool Launcher::QueueLauncherShow(IEventHandler* handler) {
  EventManager* events = EventManager::GetInstance();
  if (!events) return false;
  Event* request = new (std::nothrow) Event(EVENT::LAUNCHER_SHOW, 40);
  if (!request) return false;
  // A refused record stays ours.
  if (Failed(events->QueueEvent(handler, request))) {
    request->Destroy();
    return false;
  }
  return true;
}

HLVRESULT Launcher::OnLauncherShowEvent(Event& event) {
  if (event.type != EVENT::LAUNCHER_SHOW) return 1;
  if (g_modal_reference || !INSTANCE) return 0;
  INSTANCE->Show(true);
  return 0;
}

void Launcher::ShowLauncher(bool show) {
  if (show)
    Show(true);
  else if (state_ == IDLE)
    HideLauncher();
}

Color Launcher::GetBackground() const { return canvas_ ? canvas_->GetBackgroundColor() : Color{0}; }

HLVRESULT Launcher::ProcessMessage(UINT message, WPARAM w, LPARAM l) {
  if (message == hlv::platform::msg::kShowWindow) {
    // Sent just before the window maps and just after it unmaps. The show
    // sequence's questions to the server are asked here: after the map each
    // would wait until the server has mapped the window (and a compositor
    // has drawn the display again).
    if (w != 0) {
      showFacts_.stackingLost = s_input && s_input->StackingLost();
      showFacts_.onDisplay = DisplayUnderPointer(showFacts_.display, showFacts_.pointer);
      // The window maps showing the desktop it covers, which is what it
      // shows at opacity 0: the show's first frame goes out with the map.
      // The 2D background is one colour, which the server blends over the
      // desktop it keeps; the 3D scene is blended here.
      const bool flat = mode_ == LAYERED_2D;
      if (showFacts_.onDisplay && surface_mode() != hlv::platform::SurfaceMode::kComposited &&
          backdrop_.Capture(*this, showFacts_.display, flat) && flat && canvas_)
        PushBackdrop(0, showFacts_.display.GetPosition());
    } else {
      backdrop_.Forget();
    }
  }
  // In 3D the windows of the scene take what falls on them; in 2D they are
  // windows of their own. A left release nobody took fell on the background.
  bool taken = false;
  RouteSceneMessage(message, w, l, taken);
  if (EndsBackgroundClick(message) && !taken && state_ == IDLE && !s_touchFriendly && !zooming_) HideLauncher();
  return -1;
}

bool Launcher::EndsBackgroundClick(UINT message) {
  namespace msg = hlv::platform::msg;
  switch (message) {
    case msg::kLButtonDown:
    case msg::kLButtonDblClk:
      leftClickPressed_ = true;
      return false;
    case msg::kRButtonDown:
    case msg::kRButtonDblClk:
    case msg::kMButtonDown:
    case msg::kMButtonDblClk:
    case msg::kXButtonDown:
    case msg::kXButtonDblClk:
      // A rocker gesture over the shown launcher (left held, right pressed)
      // ends in left releases, one sent by the gesture hook itself; the
      // launcher it asked for stays.
      leftClickPressed_ = false;
      return false;
    case msg::kLButtonUp: {
      const bool click = leftClickPressed_;
      leftClickPressed_ = false;
      return click;
    }
    default:
      return false;
  }
}

void Launcher::ShowWidgets(bool show) {
  if (!s_input) return;
  if (show)
    s_input->ShowWidgets(WindowRect(), s_touchFriendly);
  else
    s_input->HideWidgets();
}

void Launcher::SetAlwaysOnTop(bool on) {
  if (!on) {
    // The window stays where it is; the next show puts it on top again.
    SetOrderZ(0);
    return;
  }
  windowPosition_ = homePosition_;
  SetOrderZ(kTopLevel);
  MoveLayered(windowPosition_.x, windowPosition_.y);
}

void Launcher::Broadcast(std::int32_t code) {
  EventManager* events = EventManager::GetInstance();
  if (!events) return;
  Event state(EVENT::STATE, 48);
  state.code = code;
  events->ProcessEvent(nullptr, state);
}

}  // namespace UI
}  // namespace Helvar
