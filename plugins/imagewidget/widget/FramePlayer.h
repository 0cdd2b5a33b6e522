#pragma once
// Plays a GifAnimation in a window: each tick paints the next frame onto
// the window's canvas, repaints the window and waits for that frame's
// delay. A single frame is painted once. The window, canvas and animation
// are borrowed: their owner stops the player before it lets go of them.
#include <cstdint>

#include <wx/timer.h>

namespace Helvar::UI {
class Canvas;
class Window;
}  // namespace Helvar::UI

namespace ImageWidget {

class GifAnimation;

class FramePlayer : private wxTimer {
 public:
  FramePlayer() = default;
  // Paints the first frame and waits for the next.
  void Play(Helvar::UI::Window* window, Helvar::UI::Canvas* canvas, GifAnimation* animation);
  // Waits again for the frame on screen, as after a pause.
  void Resume();
  // Stops and forgets what it played.
  void Halt();
  void Pause() { Stop(); }

 private:
  void Notify() override;
  void Schedule(std::int32_t delay);

  Helvar::UI::Window* window_ = nullptr;
  Helvar::UI::Canvas* canvas_ = nullptr;
  GifAnimation* animation_ = nullptr;
  std::int32_t interval_ = 0;
};

}  // namespace ImageWidget
