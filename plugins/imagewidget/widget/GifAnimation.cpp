#include "plugins/imagewidget/widget/GifAnimation.h"

#include <algorithm>
#include <cstring>

#include "helvar/api/Hlv1API.h"
#include "helvar/api/HostServices.h"
#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/Canvas.h"
#include "platform/images/GifPicture.h"
#include "plugins/imagewidget/widget/PictureScaling.h"
#include "plugins/imagewidget/widget/WidgetGeometry.h"

namespace ImageWidget {

using Helvar::UI::Bitmap;
using Helvar::UI::Canvas;
using Helvar::UI::Size;
using hlv::platform::GifDisposal;
using hlv::platform::GifFrame;
using hlv::platform::GifPicture;
using hlv::platform::GifResult;

namespace {

// Bitmap rows run bottom-up.
std::uint32_t* Row(const Bitmap& bitmap, int y) {
  return bitmap.GetPixels() + static_cast<std::size_t>(bitmap.GetHeight() - 1 - y) * bitmap.GetWidth();
}

// The frame's pixels on the logical screen. A GIF pixel is opaque or not
// there at all: the opaque ones replace what lies below, the others leave
// it as it is (a blend would darken it).
void PaintFrame(const GifFrame& frame, const Bitmap& screen) {
  // The frame's colours as screen pixels; the transparent index (and any
  // index past the palette) is 0, which leaves the screen as it is.
  std::uint32_t colours[256] = {};
  const unsigned count = std::min(frame.ColourCount(), 256u);
  for (unsigned i = 0; i < count; ++i) {
    const std::uint8_t* rgb = frame.palette->data() + 3 * i;
    colours[i] = 0xFF000000u | (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
  }
  if (frame.transparentIndex >= 0 && frame.transparentIndex < 256) colours[frame.transparentIndex] = 0;
  // The part of the frame on the screen.
  const int left = std::max(0, -frame.left);
  const int right = std::min(frame.width, screen.GetWidth() - frame.left);
  for (int y = 0; y < frame.height; ++y) {
    const int row = frame.top + y;
    if (row < 0 || row >= screen.GetHeight()) continue;
    std::uint32_t* line = Row(screen, row);
    const std::uint8_t* indices = frame.indices.data() + static_cast<std::size_t>(y) * frame.width;
    for (int x = left; x < right; ++x) {
      const std::uint32_t colour = colours[indices[x]];
      if (colour != 0) line[frame.left + x] = colour;
    }
  }
}

// The frame's rectangle made transparent, or given back from `saved`.
void Dispose(const GifFrame& frame, const Bitmap& screen, const Bitmap& saved) {
  if (frame.disposal == GifDisposal::kKeep || (frame.disposal == GifDisposal::kToPrevious && !saved.IsOk())) return;
  const int left = std::clamp(frame.left, 0, screen.GetWidth());
  const int right = std::clamp(frame.left + frame.width, left, screen.GetWidth());
  const std::size_t bytes = static_cast<std::size_t>(right - left) * 4;
  for (int row = std::max(frame.top, 0); row < std::min(frame.top + frame.height, screen.GetHeight()); ++row) {
    if (frame.disposal == GifDisposal::kToBackground)
      std::memset(Row(screen, row) + left, 0, bytes);
    else
      std::memcpy(Row(screen, row) + left, Row(saved, row) + left, bytes);
  }
}

Bitmap Copy(const Bitmap& bitmap) {
  Bitmap copy(bitmap.GetWidth(), bitmap.GetHeight());
  if (copy.IsOk())
    std::memcpy(copy.GetPixels(), bitmap.GetPixels(),
                static_cast<std::size_t>(bitmap.GetWidth()) * bitmap.GetHeight() * 4);
  return copy;
}

// The composed screen as kept: a copy at its own size, else scaled.
Bitmap Kept(const Bitmap& screen, const Size& size) {
  if (screen.GetSize() == size) return Copy(screen);
  return Bitmap(ScaledPicture(screen.ToImage(), size));
}

void Warn(const wchar_t* format, const wxString& path, long long a = 0, long long b = 0, long long c = 0) {
  HlvLogMessage(Helvar::LOG::WARNING, Helvar::PrivateGetCoreLogTag(), format, path.wc_str(), a, b, c);
}

}  // namespace

std::int32_t ShownDelay(long delay) { return delay <= 0 ? 100 : static_cast<std::int32_t>(delay); }

bool GifAnimation::Load(const wxString& path, const Size& bound) {
  // The sizes the file declares come first; a refusal there has its own line.
  if (Helvar::UI::DeclaresTooLargeSize(path)) return false;
  GifPicture picture;
  // Frames are kept as one byte a pixel; a canvas of them must still fit a Bitmap.
  const GifResult result = hlv::platform::DecodeGif(path.utf8_string(), picture, Bitmap::kMaxBytes / 4);
  if (result != GifResult::kDecoded) {
    HlvLogMessage(Helvar::LOG::WARNING, Helvar::PrivateGetCoreLogTag(), L"Animation '%ls' not shown: %ls.",
                  path.wc_str(), wxString(hlv::platform::Describe(result)).wc_str());
    return false;
  }
  // Frames are composed on the whole logical screen, whatever few pixels
  // they cover: a screen larger than kept frames may be is refused.
  if (std::int64_t{picture.width} * picture.height * 4 > kKeptFramesBytes) {
    Warn(L"Animation '%ls' not shown: its screen of %lld x %lld pixels is larger than an animation may be.", path,
         picture.width, picture.height);
    return false;
  }
  const Bitmap screen(picture.width, picture.height);
  if (!screen.IsOk()) return false;
  const Size shown = FitInside(Size{picture.width, picture.height}, bound);
  std::size_t count = picture.frames.size();
  const std::int64_t frameBytes = std::int64_t{shown.width} * shown.height * 4;
  if (count > 1 && static_cast<std::int64_t>(count) * frameBytes > kKeptFramesBytes) {
    Warn(L"Animation '%ls' shows its first frame only: its %lld frames of %lld x %lld pixels would take too much "
         L"memory.",
         path, static_cast<long long>(count), shown.width, shown.height);
    count = 1;
  }
  std::vector<Bitmap> frames;
  std::vector<std::int32_t> delays;
  Bitmap saved;
  for (std::size_t i = 0; i < count; ++i) {
    const GifFrame& frame = picture.frames[i];
    if (frame.disposal == GifDisposal::kToPrevious) saved = Copy(screen);
    PaintFrame(frame, screen);
    frames.push_back(Kept(screen, shown));
    if (!frames.back().IsOk()) return false;
    delays.push_back(ShownDelay(frame.delay));
    Dispose(frame, screen, saved);
  }
  size_ = shown;
  frames_ = std::move(frames);
  delays_ = std::move(delays);
  index_ = 0;
  return true;
}

std::int32_t GifAnimation::Show(Canvas* canvas) {
  if (frames_.empty() || !canvas) return ShownDelay(0);
  canvas->SetBitmap(frames_[index_]);
  return delays_[index_];
}

std::int32_t GifAnimation::PaintFirstFrame(Canvas* canvas) {
  index_ = 0;
  return Show(canvas);
}

std::int32_t GifAnimation::PaintNextFrame(Canvas* canvas) {
  if (!frames_.empty()) index_ = (index_ + 1) % frames_.size();
  return Show(canvas);
}

}  // namespace ImageWidget
