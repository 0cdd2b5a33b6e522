#pragma once
// The animated message box: a borderless window ("Message Box Window")
// whose content view ("Message Box Content View") draws a three-band
// background and hosts the box's widgets. It opens with a horizontal
// stretch, a fade-in and an unfolding from its centre (and an optional
// sound), can hide itself after a delay unless the pointer rests on it, and
// closes with a shrink and fade-out, after which it ends its modal loop and
// destroys its window. Subclasses fill the content view and react through
// the hooks. Reference counted; UI thread only.
#include <cstdint>

#include <wx/timer.h>

#include "helvar/Event.h"
#include "helvar/IMessageHandler.h"
#include "helvar/UnknownImpl.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

class Animate;
class PaintEvent;
class View;
class Window;

class HELVAR_EXPORT BoxBase : public UnknownImpl,
                              public IEventHandler,
                              public IMessageHandler,
                              public IAnimateListener,
                              public wxTimer {
 public:
  enum ANIMATE_STATE : std::int32_t { IDLE = 0, SHOWING = 1, CLOSING = 2, AUTO_HIDING = 3 };

  // The window (hidden, at z level `orderZ`; beside the innermost modal
  // dialog that runs, else centred on the display under the mouse), its
  // content view and the animator. The box starts with one
  // reference, the creator's. Show the window (Window::Show or ShowModal)
  // once the content view is filled.
  BoxBase(Window* parent, int top, int middle, int bottom, const Size& size, int orderZ);

  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  ~BoxBase() override;

  // The show animation starts.
  virtual void OnShow() {}
  // The hide animation starts.
  virtual void OnHide() {}
  // The show animation has finished.
  virtual void OnExpand() {}
  // The content view received a left-button release.
  virtual void OnClick() {}
  // The box window is being destroyed (once per box).
  virtual void OnDestroy() {}
  // A button of the box was clicked; 1: not handled.
  virtual HLVRESULT OnCommand(int id) {
    (void)id;
    return 1;
  }

  HLVRESULT HandleEvent(Event& event) override;
  HLVRESULT HandleMessage(UINT message, WPARAM w, LPARAM l) override;
  void OnAnimatorStart() override {}
  void OnAnimatorStop(bool stopped) override;
  void Notify() override;

  // Top, middle and bottom bands stacked (a shared copy).
  void SetBackground(const Bitmap& background) { background_ = background; }
  // The sound played 250 ms into the show animation; 0: none.
  void SetSoundEffect(int sound) { soundEffect_ = sound; }
  // Milliseconds after the show animation before the box hides; 0: never.
  void SetAutoHide(int milliseconds) { autoHide_ = milliseconds; }
  // Borrowed; null once the window is gone.
  View* GetView() const { return view_; }
  Window* GetWindow() const { return window_; }
  ANIMATE_STATE GetAnimateState() const { return state_; }
  int GetCurrentHeight() const { return height_; }
  // Records `result` (what ShowModal returns) and starts closing.
  bool DismissMessage(int result);

  // Destroys the window of every box that still has one (shown, opening,
  // closing or never shown), as the end of its closing does: a box that
  // only its window held goes when the destroyed windows are freed. For the
  // end of the program, when no animation will finish them any more.
  static void DestroyOpenBoxes();

  BoxBase(const BoxBase&) = delete;
  BoxBase& operator=(const BoxBase&) = delete;

 private:
  bool DoShow();
  bool DoHide(ANIMATE_STATE state);
  void Play(Animate* step);
  void Paint(PaintEvent& paint);
  // Gives up the window reference and the animator, whichever are held.
  void DropWindow();
  // Ends the modal loop with the recorded result and destroys the window
  // and the animator, whichever are held.
  void DestroyWindow();

  Size size_;
  int top_;
  int middle_;
  int bottom_;
  Bitmap background_;
  int result_;
  int soundEffect_;
  int autoHide_;
  int height_;
  Window* window_;
  View* view_;
  Animator* animator_;
  ANIMATE_STATE state_;
};

}  // namespace UI
}  // namespace Helvar
