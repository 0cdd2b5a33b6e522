#pragma once
// An animated GIF painted frame by frame onto a canvas of its own size,
// each frame composed as the GIF's disposal rules say: after a frame that
// restores to background its rectangle becomes transparent, after one that
// restores to previous the canvas from before it comes back, so that every
// painted frame equals the fully composed frame. UI thread only.
#include <cstdint>
#include <memory>

#include <wx/string.h>

#include "helvar/ui/Geometry.h"

namespace hlv::platform {
struct GifPicture;
}

namespace Helvar::UI {
class Canvas;
}

namespace ImageWidget {

class GifAnimation {
 public:
  GifAnimation();
  ~GifAnimation();
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  // False when the file is no GIF with at least one whole frame: with one
  // warning line naming it when it is a picture file (frames too large to
  // hold, broken GIF data, another format), quietly when it is none.
  bool Load(const wxString& path);
  Helvar::UI::Size GetSize() const;
  unsigned GetFrameCount() const;
  unsigned GetIndex() const { return index_; }

  // Clears the canvas and paints frame 0; the frame's delay in ms.
  std::int32_t PaintFirstFrame(Helvar::UI::Canvas* canvas);
  // Disposes of the frame on the canvas, then paints the next one (frame 0
  // again after the last, on a cleared canvas); its delay in ms.
  std::int32_t PaintNextFrame(Helvar::UI::Canvas* canvas);

 private:
  void PaintFrame(Helvar::UI::Canvas& canvas);
  void Dispose(Helvar::UI::Canvas& canvas);
  std::int32_t Delay() const;

  std::unique_ptr<hlv::platform::GifPicture> picture_;
  unsigned index_;
  // The canvas from before a frame that restores to previous; null
  // until one does.
  Helvar::UI::Canvas* saved_;
};

// A frame delay as shown: 100 ms for none or a negative ("forever") one.
std::int32_t ShownDelay(long delay);

}  // namespace ImageWidget
