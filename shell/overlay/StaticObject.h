#pragma once
// The overlay: one of three pictures (the splash after start-up, a warning,
// a notice) in a small click-through window above everything, popping in
// with a fade and a stretch, kept up for a few seconds by a hide timer and
// popping out again. The UI manager makes one at start-up and destroys it at
// shutdown. Reference counted; UI thread only.
#include <cstdint>

#include <wx/timer.h>

#include "helvar/ui/Bitmap.h"
#include "helvar/ui/PopupBase.h"

namespace Helvar {
namespace UI {

class PaintEvent;

class StaticObject final : public PopupBase, public wxTimer {
 public:
  enum OBJECT_TYPE : std::int32_t { NONE = 0, SPLASH = 1, WARNING = 2, INFORMING = 3 };
  enum STATE : std::uint32_t { IDLE = 0, SHOWING = 1, HIDING = 2 };

  // The hidden window ("Static Object Window", z level 2000, transparent to
  // the mouse), its content view and the animator; one reference, the
  // creator's (given up by Destroy).
  explicit StaticObject(Window* parent);

  // Pops the overlay of `type` in, or keeps a shown one up at full alpha
  // and scale with the new picture; (re)starts the hide timer. False for a
  // type outside 1 to 3, without a window, an animator or a program
  // folder.
  bool Show(std::int32_t type);
  // Destroys the window and the animator and gives up the creator's
  // reference; the count left.
  std::uint32_t Destroy();

  // Paints the current picture, then the view's own handling.
  HLVRESULT HandleEvent(Event& event) override;
  void OnAnimatorStop(bool stopped) override;
  // The hide timer's tick: starts the pop-out.
  void Notify() override;

  STATE GetState() const { return state_; }
  OBJECT_TYPE GetCurrentType() const { return current_; }

  StaticObject(const StaticObject&) = delete;
  StaticObject& operator=(const StaticObject&) = delete;

 private:
  ~StaticObject() override;

  static bool IsValid(std::int32_t type) { return type >= SPLASH && type <= INFORMING; }
  bool DoHide();
  void Paint(PaintEvent& paint);

  Bitmap images_[4];  // by OBJECT_TYPE; loaded on first use
  STATE state_;
  OBJECT_TYPE current_;
};

}  // namespace UI
}  // namespace Helvar
