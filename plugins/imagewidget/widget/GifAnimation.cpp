#include "plugins/imagewidget/widget/GifAnimation.h"

#include <algorithm>

#include "helvar/api/Hlv1API.h"
#include "helvar/api/HostServices.h"
#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Canvas.h"
#include "platform/images/GifPicture.h"
#include "plugins/imagewidget/module/PluginModule.h"

namespace ImageWidget {

using Helvar::UI::Canvas;
using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::Size;
using hlv::platform::GifDisposal;
using hlv::platform::GifFrame;
using hlv::platform::GifPicture;
using hlv::platform::GifResult;

std::int32_t ShownDelay(long delay) { return delay <= 0 ? 100 : static_cast<std::int32_t>(delay); }

GifAnimation::GifAnimation() : index_(0), saved_(nullptr) {}

GifAnimation::~GifAnimation() {
  if (saved_) saved_->Release();
}

bool GifAnimation::Load(const wxString& path) {
  // The sizes the file declares come first; a refusal there has its own line.
  if (Helvar::UI::DeclaresTooLargeSize(path)) return false;
  auto picture = std::make_unique<GifPicture>();
  // Frames are kept as one byte a pixel; a canvas of them must still fit a Bitmap.
  const GifResult result =
      hlv::platform::DecodeGif(path.utf8_string(), *picture, Helvar::UI::Bitmap::kMaxBytes / 4);
  if (result != GifResult::kDecoded) {
    HlvLogMessage(Helvar::LOG::WARNING, Helvar::PrivateGetCoreLogTag(), L"Animation '%ls' not shown: %ls.", path.wc_str(),
                  wxString(hlv::platform::Describe(result)).wc_str());
    return false;
  }
  picture_ = std::move(picture);
  index_ = 0;
  return true;
}

Size GifAnimation::GetSize() const { return picture_ ? Size{picture_->width, picture_->height} : Size{0, 0}; }

unsigned GifAnimation::GetFrameCount() const {
  return picture_ ? static_cast<unsigned>(picture_->frames.size()) : 0;
}

std::int32_t GifAnimation::Delay() const { return ShownDelay(picture_->frames[index_].delay); }

void GifAnimation::PaintFrame(Canvas& canvas) {
  const GifFrame& frame = picture_->frames[index_];
  const Size size = GetSize();
  if (frame.disposal == GifDisposal::kToPrevious) {
    if (!saved_) saved_ = Canvas::CreateInstance(size, &g_module);
    if (saved_) saved_->Fill(canvas.GetBitmap(), Point{0, 0}, Rect{0, 0, size.width, size.height}, 255);
  }
  // A GIF pixel is opaque or not there at all: the opaque ones replace
  // what lies below, the others leave it as it is (a blend would darken it).
  Size canvasSize{0, 0};
  std::uint32_t* pixels = canvas.GetBuffer(canvasSize);
  if (!pixels) return;
  // The frame's colours as canvas pixels; the transparent index (and any
  // index past the palette) is 0, which leaves the canvas as it is.
  std::uint32_t colours[256] = {};
  const unsigned count = std::min(frame.ColourCount(), 256u);
  for (unsigned i = 0; i < count; ++i) {
    const std::uint8_t* rgb = frame.palette->data() + 3 * i;
    colours[i] = 0xFF000000u | (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
  }
  if (frame.transparentIndex >= 0 && frame.transparentIndex < 256) colours[frame.transparentIndex] = 0;
  // The part of the frame on the canvas.
  const int left = std::max(0, -frame.left);
  const int right = std::min(frame.width, canvasSize.width - frame.left);
  for (int y = 0; y < frame.height; ++y) {
    const int row = frame.top + y;
    if (row < 0 || row >= canvasSize.height) continue;
    // Bitmap rows run bottom-up.
    std::uint32_t* line = pixels + static_cast<std::size_t>(canvasSize.height - 1 - row) * canvasSize.width;
    const std::uint8_t* indices = frame.indices.data() + static_cast<std::size_t>(y) * frame.width;
    for (int x = left; x < right; ++x) {
      const std::uint32_t colour = colours[indices[x]];
      if (colour != 0) line[frame.left + x] = colour;
    }
  }
}

void GifAnimation::Dispose(Canvas& canvas) {
  const GifFrame& frame = picture_->frames[index_];
  const Rect area{frame.left, frame.top, frame.width, frame.height};
  switch (frame.disposal) {
    case GifDisposal::kToBackground: {
      const Helvar::UI::Color background = canvas.GetBackgroundColor();
      canvas.SetBackgroundColor(Helvar::UI::Color(0u));
      canvas.Fill(area, 255);
      canvas.SetBackgroundColor(background);
      break;
    }
    case GifDisposal::kToPrevious:
      if (saved_) canvas.Fill(saved_->GetBitmap(), Point{0, 0}, area, 255);
      break;
    case GifDisposal::kKeep:
      break;
  }
}

std::int32_t GifAnimation::PaintFirstFrame(Canvas* canvas) {
  if (!picture_ || !canvas) return ShownDelay(0);
  index_ = 0;
  const Helvar::UI::Color background = canvas->GetBackgroundColor();
  canvas->SetBackgroundColor(Helvar::UI::Color(0u));
  canvas->Clear();
  canvas->SetBackgroundColor(background);
  PaintFrame(*canvas);
  return Delay();
}

std::int32_t GifAnimation::PaintNextFrame(Canvas* canvas) {
  if (!picture_ || !canvas) return ShownDelay(0);
  if (picture_->frames.size() < 2) return Delay();  // one frame stays as painted
  Dispose(*canvas);
  index_ = (index_ + 1) % GetFrameCount();
  if (index_ == 0) return PaintFirstFrame(canvas);
  PaintFrame(*canvas);
  return Delay();
}

}  // namespace ImageWidget
