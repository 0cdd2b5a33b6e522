#pragma once
// An animated GIF as the frames a widget shows. Each frame is composed once
// at load as the GIF's disposal rules say (after a frame that restores to
// background its rectangle becomes transparent, after one that restores to
// previous the picture from before it comes back), brought to the size
// shown and kept, so that playing only hands the next kept frame to the
// canvas. Load runs on any thread; painting on the UI thread.
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"

namespace Helvar::UI {
class Canvas;
}

namespace ImageWidget {

// What the kept frames of one animation may take; an animation whose
// frames would take more shows its first frame only.
inline constexpr std::int64_t kKeptFramesBytes = std::int64_t{64} << 20;

class GifAnimation {
 public:
  // False when the file is no GIF with at least one whole frame: with one
  // warning line naming it when it is a picture file (frames too large to
  // hold, a logical screen larger than a picture may be, broken GIF data,
  // another format), quietly when it is none. The animation is shown at
  // its own size, or reduced to fit `bound` (ratio kept) when both of its
  // sides are at least 1. Frames over kKeptFramesBytes leave the first
  // frame alone, with one warning line naming the file.
  bool Load(const wxString& path, const Helvar::UI::Size& bound = Helvar::UI::Size{0, 0});
  // The size shown.
  Helvar::UI::Size GetSize() const { return size_; }
  unsigned GetFrameCount() const { return static_cast<unsigned>(frames_.size()); }
  unsigned GetIndex() const { return index_; }

  // Shows frame 0 on the canvas; the frame's delay in ms.
  std::int32_t PaintFirstFrame(Helvar::UI::Canvas* canvas);
  // Shows the next frame (frame 0 again after the last); its delay in ms.
  std::int32_t PaintNextFrame(Helvar::UI::Canvas* canvas);

 private:
  std::int32_t Show(Helvar::UI::Canvas* canvas);

  Helvar::UI::Size size_{0, 0};
  // Shared with the canvas while shown: nothing draws into them.
  std::vector<Helvar::UI::Bitmap> frames_;
  std::vector<std::int32_t> delays_;
  unsigned index_ = 0;
};

// A frame delay as shown: 100 ms for none or a negative ("forever") one.
std::int32_t ShownDelay(long delay);

}  // namespace ImageWidget
