#pragma once
// The program's one full-screen launcher window: it covers the display
// under the pointer, holds the root window under which the theme builds the
// launcher menu, and shows and hides the scene with a fade (and a slide of
// the menu windows on the way out). Mode 1 is the two-dimensional layered
// launcher; the 3D modes need the render engine. UI thread only.
#include <wx/event.h>

#include <cstdint>
#include <vector>

#include "helvar/IMessageHandler.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"
#include "helvar/ui/RenderEngine.h"
#include "shell/desktop/LauncherBackdrop.h"
#include "shell/desktop/LauncherDropTarget.h"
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

namespace LauncherSteps {
class FollowAnimate;
}

// What the launcher's input side (its widgets and its z-order bands) adds
// to the window. Registered by that side; borrowed.
class LauncherInput {
 public:
  // Whether a foreign window has come between the launcher's stacking
  // bands. Asked just before the launcher maps: a question to the server
  // after the map waits until the server has mapped the window (and a
  // compositor has drawn it again).
  virtual bool StackingLost() = 0;
  // Brings the launcher's stacking bands back in order.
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
  // The pictures of its normal and active cursors, under the program folder.
  static constexpr const char* kCursorPictures[] = {"Images/etc/cursor.png", "Images/etc/cursor_active.png"};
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
  // The 2D canvas at `alpha`. Once its pixels are the window's staged
  // picture, a new opacity alone sends none of them (a compositor takes it
  // as the window's own): every other picture pushed to the window clears
  // canvasStaged_.
  void PushCanvas(std::uint8_t alpha);
  // PushCanvas at once.
  void StageCanvas(std::uint8_t alpha);
  // The canvas as the window's picture: its one row, canvasSize_ high.
  hlv::platform::PixelView CanvasPicture() const;

  // The user's close: asks first and shuts the framework down (after the
  // hide animation when shown); vetoed whenever it does not.
  bool TakeClose(wxCloseEvent& event) override;

  // The 3D scene. Windows of the root tree take the keyboard focus and the
  // mouse capture here (null clears the capture); E_FAIL in mode 1.
  HLVRESULT FocusWindow(Window* window);
  HLVRESULT CaptureWindow(Window* window);
  // Paints every shown window of the render ring into its render object,
  // renders the list and presents the frame (modes 2 and 3).
  bool RenderLauncher(RenderEngine& engine, MODE mode);
  // The display space's pan: camera angle 1 = `angle` + the follow offset.
  void SetBaseAngle(float angle);
  // The animators' camera steps (3D only): the follow offset of angles 0
  // and 1; the breath's camera x (axis 0) or y (axis 1) while breathing is
  // on; a frame on each tick while it is off.
  void SetFollowOffset(const Vector2F& offset);
  // The first window of the scene, front to back, whose picture is under
  // `point` (launcher pixels; made the window's own point); null for none.
  Window* PickWindow(RenderEngine& engine, Point& point);
  void BreathCamera(int axis, float value);
  void RedrawScene();
  float GetBaseAngle() const { return baseOffset_.y; }
  // What the settings ask of the engine (the features record).
  const RenderFeatures& GetRenderFeatures() const { return features_; }
  const Vector3F& GetCameraPosition() const { return cameraPosition_; }

 private:
  Launcher();
  ~Launcher() override;

  void HideLauncher();
  // Stores the zoomed camera's magnification (Appearance/Magnification).
  void SaveMagnification();
  // Whether `message` is the left release of a plain click: the press came
  // to the launcher's window and no other button went down in between.
  bool EndsBackgroundClick(UINT message);
  void ShowWidgets(bool show);
  bool CanMoveDisplaySpace() const;
  Rect WindowRect() const;
  void SlideScene(const DisplaySlide& slide);
  bool ResizeCanvas(const Size& size);
  // The 3D half of SwitchMode; the reason of a failure, or null.
  const wchar_t* StartScene(MODE target, std::uint32_t adapter, const Size& size, int offset);
  void SetRenderBackground(RenderEngine& engine, const Bitmap& picture);
  void SetRenderCursor(RenderEngine& engine, const Bitmap& cursor);
  // Hands the engine the camera: angles 0 and 1 are base + follow.
  void ApplyCamera();
  void PresentFrame(const RenderFrame& frame, MODE mode);
  // The background at `alpha` over the desktop picture taken at the show.
  void PushBackdrop(std::uint8_t alpha, const wxPoint& at);
  // The 3D routing of a message; true when it ends the launcher's handling.
  bool RouteSceneMessage(UINT message, WPARAM w, LPARAM l, bool& taken);
  // The hit window's local point, or false.
  bool CollisionPosition(RenderEngine& engine, Window* window, Point& point);
  bool CollisionCapture(RenderEngine& engine, Window* window, Point& point);
  void DoHoverWindow(Window* window, int x, int y);
  void DoFocusWindow(Window* window, WPARAM toOld, WPARAM toNew);
  void DoCaptureWindow(Window* window);
  void ZoomCamera(RenderEngine& engine, float startZ, int delta);
  void ReleaseSceneWindows();
  // A new follow target at most every 100 ms, from the pointer's offset
  // from the viewport's middle.
  void FollowPointer(const Point& point);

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
  // What the show sequence needs to know of the server, asked as the window
  // was about to map.
  struct ShowFacts {
    bool stackingLost = false;
    bool onDisplay = false;  // false: the pointer was on no display
    wxRect display;
    wxPoint pointer;
  };
  ShowFacts showFacts_;
  // The X server time of the hotkey press that showed the launcher last
  // (0: none yet).
  std::uint32_t showPress_ = 0;
  Animator* mainAnimator_ = nullptr;
  // The breath (and redraw) steps, and the follow step held for its life.
  Animator* breathAnimator_ = nullptr;
  Animator* followAnimator_ = nullptr;
  LauncherSteps::FollowAnimate* followAnimate_ = nullptr;
  std::uint32_t lastFollowTick_ = 0;
  // The 2D background: one colour over the whole display, so the canvas
  // holds one row of it and every row of the window's picture is that row
  // (a display-sized copy would be megabytes of the same pixel).
  Canvas* canvas_ = nullptr;
  // The size the canvas stands for: the window's.
  Size canvasSize_{0, 0};
  // The canvas as it is is the window's staged picture, which the window
  // shows from its map on (pushed while hidden or at opacity 0 included).
  bool canvasStaged_ = false;
  // Until the first show the canvas is staged when the toolkit is idle:
  // nobody sees it before, and the start need not wait for a display's
  // worth of pixels. The alpha of the last push asked for while it waits.
  bool shownBefore_ = false;
  bool stagingQueued_ = false;
  std::uint8_t stagingAlpha_ = 0;
  Window* root_ = nullptr;
  LauncherBackdrop backdrop_;

  // The 3D scene's state.
  LauncherDropTarget dropTarget_{*this};
  RenderFeatures features_;
  Vector3F cameraPosition_{0, 0, 0};
  Vector3F cameraAngles_{0, 0, 0};
  Vector2F followOffset_{0, 0};
  Vector2F baseOffset_{0, 0};
  bool magnificationChanged_ = false;
  bool zooming_ = false;
  float zoomStartZ_ = 0;
  int zoomStartY_ = 0;
  std::uint32_t lastMoveTick_ = 0;
  // Each holds one reference.
  Window* hoverWindow_ = nullptr;
  Window* focusWindow_ = nullptr;
  Window* captureWindow_ = nullptr;
  std::vector<RenderObject*> renderList_;
  Bitmap normalCursor_;
  Bitmap activeCursor_;
  // Mode 2's frame made opaque.
  Bitmap presented_;

  friend class LauncherTestAccess;
};

// The mode the settings ask for: 1 without the 3D launcher, else 3 over the
// live desktop (DisplayMode not 0) or 2 over the wallpaper.
Launcher::MODE LauncherTargetMode(bool launchMode, std::int32_t displayMode);

// The colour as the engine takes it: red, green and blue times alpha / 256,
// the alpha byte kept.
std::uint32_t PremultipliedColour(Color colour);

}  // namespace UI
}  // namespace Helvar
