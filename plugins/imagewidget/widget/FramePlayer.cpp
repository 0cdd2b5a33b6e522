/*
 * A one-shot timer drives playback: unless a pointer is missing, Play, Resume and Notify all end
 * in Schedule, which arms the timer again just when there is more than one frame.
 */
#include "plugins/imagewidget/widget/FramePlayer.h"

#include "helvar/ui/Window.h"
#include "plugins/imagewidget/widget/GifAnimation.h"

namespace ImageWidget {

void FramePlayer::Play(Helvar::UI::Window* window, Helvar::UI::Canvas* canvas, GifAnimation* animation) {
  window_ = window;
  canvas_ = canvas;
  animation_ = animation;
  if (!window_ || !canvas_ || !animation_) return Halt();
  Schedule(animation_->PaintFirstFrame(canvas_));
  window_->Invalidate();
}

void FramePlayer::Resume() {
  if (window_ && canvas_ && animation_)
    Schedule(interval_);
  else
    Stop();
}

void FramePlayer::Halt() {
  Stop();
  window_ = nullptr;
  canvas_ = nullptr;
  animation_ = nullptr;
}

void FramePlayer::Schedule(std::int32_t delay) {
  // Kept so that Resume can wait the full delay of the frame on screen once more.
  interval_ = delay;
  if (animation_->GetFrameCount() > 1)
    StartOnce(delay);
  else
    Stop();
}

void FramePlayer::Notify() {
  if (!window_ || !canvas_ || !animation_) return Stop();
  const std::int32_t delay = animation_->PaintNextFrame(canvas_);
  window_->Invalidate();
  Schedule(delay);
}

}  // namespace ImageWidget
