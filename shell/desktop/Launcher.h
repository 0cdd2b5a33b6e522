#pragma once
// The program's one full-screen launcher window: it covers the display
// under the pointer, holds the root window under which the theme builds the
// launcher menu, and shows and hides the scene with a fade (and a slide of
// the menu windows on the way out). Mode 1 is the two-dimensional layered
// launcher; the 3D modes need the render engine. UI thread only.
#include <wx/event.h>

#include <cstdint>

#include "helvar/IMessageHandler.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Geometry.h"
#include "shell/desktop/LauncherBackdrop.h"
#include "ui/window/WindowImpl.h"

class wxCloseEvent;
class wxDisplayChangedEvent;
class wxKeyEvent;
class wxShowEvent;

namespace Helvar {

class Event;
class IConfig;
class IEventHandler;

namespace UI {

class Canvas;
class Window;

struct DisplaySlide;

// What the launcher's input side (its widgets and its z-order bands) adds
// to the window. Registered by that side; borrowed.
class LauncherInput {
 public:
  // Before the show: brings the launcher's stacking bands back in order.
  virtual void RepairStacking() = 0;
  // The widgets at the corners of the launcher's rectangle `window`; the
  // close widget only in touch-friendly mode.
  virtual void ShowWidgets(const Rect& window, bool touchFriendly) = 0;
  virtual void HideWidgets() = 0;

 protected:
  ~LauncherInput() = default;
};

// The launcher's two outside calls, replaceable so that tests can answer
// the exit question and see the shutdown.
struct LauncherExitSteps {
  // Asks "Are you sure to exit ?"; the answer is a button id.
  HLVRESULT (*ask)() = nullptr;
  // Ends the framework (the core's shutdown).
  void (*shutdown)() = nullptr;
};

class Launcher final : public WindowImpl, public IMessageProcessor, public IAnimateListener {
 public:
  enum MODE : std::int32_t { NONE = 0, LAYERED_2D = 1, SCENE_OVER_WALLPAPER = 2, SCENE_LAYERED = 3 };
  enum STATE : std::int32_t { IDLE = 0, SHOWING = 1, HIDING = 2 };

  // Builds the one launcher; true also when it exists already.
  static bool Initial();
  // Destroys the window when the toolkit is idle.
  static void Cleanup();
  // Borrowed; null before Initial and after Cleanup.
  static Launcher* GetInstance() { return INSTANCE; }
  static bool IsLockingMode() { return s_lockLauncher; }
  // Stores a changed lock in the settings (General/LockingMode).
  static void EnterLockMode(bool lock);

  // Queues a show request to `handler` (from any thread); its delivery on
  // the UI thread reaches OnLauncherShowEvent. False when it cannot be
  // queued.
  static bool QueueLauncherShow(IEventHandler* handler);
  // The show request: only shows, never hides; nothing while a modal
  // window is up. 1 for any other event type (not handled), else 0.
  static HLVRESULT OnLauncherShowEvent(Event& event);

  static void SetInput(LauncherInput* input) { s_input = input; }
  // Null members fall back to the real calls.
  static void SetExitSteps(const LauncherExitSteps& steps) { s_exit = steps; }

  // The launcher's settings: mode, launch place, background density,
  // camera and touch switches, lock.
  void Config(IConfig& config);
  bool SwitchMode(MODE target, std::uint32_t adapter);
  // Shows (the show animation runs), or hides when idle.
  void ShowLauncher(bool show);
  // Always on top (level 1000, back at the home position) or an ordinary
  // window (level 0) staying where it is.
  void SetAlwaysOnTop(bool on);
  // Slides the scene so that `wanted` is on screen; false while hiding,
  // hidden or before the first mode switch.
  bool RequestDisplaySpace(const Rect& wanted);
  // Slides the scene back from the room `released` took; false as above.
  bool DiscardDisplaySpace(const Rect& released);
  // The part of the scene on screen.
  const Rect& GetDisplaySpace() const { return displaySpace_; }
  // Borrowed.
  Window* GetRootWindow() const { return root_; }
  bool IsRenderMode() const { return mode_ > LAYERED_2D; }
  MODE GetMode() const { return mode_; }
  STATE GetState() const { return state_; }
  Color GetBackground() const;

  // IMessageProcessor (the object lives as long as its window; no counting).
  HLVRESULT QueryInterface(const UID&, void**) override { return E_NOTIMPL; }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 0; }
  HLVRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }
  HLVRESULT ProcessMessage(UINT message, WPARAM w, LPARAM l) override;

  // IAnimateListener: the show or hide animation ran out.
  void OnAnimatorStart() override {}
  void OnAnimatorStop(bool stopped) override;

  // Moves every window of the root tree by `offset` from its own position.
  void OffsetWindows(const Point& offset);
  // The background at `alpha` (the stored colour stays).
  void TransparentBackground(std::uint8_t alpha);

  // The user's close: asks first and shuts the framework down (after the
  // hide animation when shown); vetoed whenever it does not.
  bool TakeClose(wxCloseEvent& event) override;

 private:
  Launcher();
  ~Launcher() override;

  void HideLauncher();
  // Whether `message` is the left release of a plain click: the press came
  // to the launcher's window and no other button went down in between.
  bool EndsBackgroundClick(UINT message);
  void ShowWidgets(bool show);
  bool CanMoveDisplaySpace() const;
  Rect WindowRect() const;
  void SlideScene(const DisplaySlide& slide);
  bool ResizeCanvas(const Size& size);

  void OnShow(wxShowEvent& event);
  void OnHotkey(wxKeyEvent& event);
  void OnDisplayChanged(wxDisplayChangedEvent& event);
  void ShowSequence();
  void Broadcast(std::int32_t code);

  // The level of the shown launcher, above ordinary windows.
  static constexpr int kTopLevel = 1000;

  static Launcher* INSTANCE;
  static bool s_followCursor;
  static bool s_breathCamera;
  static bool s_touchFriendly;
  static bool s_lockLauncher;
  static LauncherInput* s_input;
  static LauncherExitSteps s_exit;

  MODE mode_ = NONE;
  std::int32_t launchType_ = 0;
  STATE state_ = IDLE;
  bool exitAfterHide_ = false;
  // The left button went down on the background and nothing else since.
  bool leftClickPressed_ = false;
  Point homePosition_{0, 0};
  Point windowPosition_{0, 0};
  Rect displaySpace_{0, 0, 0, 0};
  // The X server time of the press that asked for the show (0: none).
  std::uint32_t showTimestamp_ = 0;
  Animator* mainAnimator_ = nullptr;
  Canvas* canvas_ = nullptr;
  Window* root_ = nullptr;
  LauncherBackdrop backdrop_;

  friend class LauncherTestAccess;
};

// The mode the settings ask for: 1 without the 3D launcher, else 3 over the
// live desktop (DisplayMode not 0) or 2 over the wallpaper.
Launcher::MODE LauncherTargetMode(bool launchMode, std::int32_t displayMode);

}  // namespace UI
}  // namespace Helvar
