#include "plugins/imagewidget/widget/GifAnimation.h"

#include <algorithm>

#include <wx/anidecod.h>
#include <wx/gifdecod.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include "helvar/ui/Canvas.h"
#include "plugins/imagewidget/module/PluginModule.h"

namespace ImageWidget {

using Helvar::UI::Canvas;
using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::Size;

std::int32_t ShownDelay(long delay) { return delay <= 0 ? 100 : static_cast<std::int32_t>(delay); }

GifAnimation::GifAnimation() : index_(0), saved_(nullptr) {}

GifAnimation::~GifAnimation() {
  if (saved_) saved_->Release();
}

bool GifAnimation::Load(const wxString& path) {
  wxLogNull quiet;
  wxFileInputStream stream(path);
  auto decoder = std::make_unique<wxGIFDecoder>();
  if (!stream.IsOk() || !decoder->CanRead(stream) || decoder->LoadGIF(stream) != wxGIF_OK ||
      decoder->GetFrameCount() == 0) {
    return false;
  }
  decoder_ = std::move(decoder);
  index_ = 0;
  return true;
}

Size GifAnimation::GetSize() const {
  if (!decoder_) return Size{0, 0};
  const wxSize size = decoder_->GetAnimationSize();
  return Size{size.GetWidth(), size.GetHeight()};
}

unsigned GifAnimation::GetFrameCount() const { return decoder_ ? decoder_->GetFrameCount() : 0; }

std::int32_t GifAnimation::Delay() const { return ShownDelay(decoder_->GetDelay(index_)); }

void GifAnimation::PaintFrame(Canvas& canvas) {
  const Size size = GetSize();
  if (decoder_->GetDisposalMethod(index_) == wxANIM_TOPREVIOUS) {
    if (!saved_) saved_ = Canvas::CreateInstance(size, &g_module);
    if (saved_) saved_->Fill(canvas.GetBitmap(), Point{0, 0}, Rect{0, 0, size.width, size.height}, 255);
  }
  // A GIF pixel is opaque or not there at all: the opaque ones replace
  // what lies below, the others leave it as it is (a blend would darken it).
  Size canvasSize{0, 0};
  std::uint32_t* pixels = canvas.GetBuffer(canvasSize);
  const unsigned char* data = decoder_->GetData(index_);
  const unsigned char* palette = decoder_->GetPalette(index_);
  if (!pixels || !data || !palette) return;
  // The frame's colours as canvas pixels; the transparent index (and any
  // index past the palette) is 0, which leaves the canvas as it is.
  std::uint32_t colours[256] = {};
  const unsigned count = std::min(decoder_->GetNcolours(index_), 256u);
  for (unsigned i = 0; i < count; ++i)
    colours[i] = 0xFF000000u | (std::uint32_t{palette[3 * i]} << 16) | (std::uint32_t{palette[3 * i + 1]} << 8) |
                 palette[3 * i + 2];
  const int transparent = decoder_->GetTransparentColourIndex(index_);
  if (transparent >= 0 && transparent < 256) colours[transparent] = 0;
  const wxPoint position = decoder_->GetFramePosition(index_);
  const wxSize frame = decoder_->GetFrameSize(index_);
  // The part of the frame on the canvas.
  const int left = std::max(0, -position.x);
  const int right = std::min(frame.GetWidth(), canvasSize.width - position.x);
  for (int y = 0; y < frame.GetHeight(); ++y) {
    const int row = position.y + y;
    if (row < 0 || row >= canvasSize.height) continue;
    // Bitmap rows run bottom-up.
    std::uint32_t* line = pixels + static_cast<std::size_t>(canvasSize.height - 1 - row) * canvasSize.width;
    const unsigned char* indices = data + static_cast<std::size_t>(y) * frame.GetWidth();
    for (int x = left; x < right; ++x) {
      const std::uint32_t colour = colours[indices[x]];
      if (colour != 0) line[position.x + x] = colour;
    }
  }
}

void GifAnimation::Dispose(Canvas& canvas) {
  const wxPoint position = decoder_->GetFramePosition(index_);
  const wxSize size = decoder_->GetFrameSize(index_);
  const Rect area{position.x, position.y, size.GetWidth(), size.GetHeight()};
  switch (decoder_->GetDisposalMethod(index_)) {
    case wxANIM_TOBACKGROUND: {
      const Helvar::UI::Color background = canvas.GetBackgroundColor();
      canvas.SetBackgroundColor(Helvar::UI::Color(0u));
      canvas.Fill(area, 255);
      canvas.SetBackgroundColor(background);
      break;
    }
    case wxANIM_TOPREVIOUS:
      if (saved_) canvas.Fill(saved_->GetBitmap(), Point{0, 0}, area, 255);
      break;
    default:
      break;
  }
}

std::int32_t GifAnimation::PaintFirstFrame(Canvas* canvas) {
  if (!decoder_ || !canvas) return ShownDelay(0);
  index_ = 0;
  const Helvar::UI::Color background = canvas->GetBackgroundColor();
  canvas->SetBackgroundColor(Helvar::UI::Color(0u));
  canvas->Clear();
  canvas->SetBackgroundColor(background);
  PaintFrame(*canvas);
  return Delay();
}

std::int32_t GifAnimation::PaintNextFrame(Canvas* canvas) {
  if (!decoder_ || !canvas) return ShownDelay(0);
  if (decoder_->GetFrameCount() < 2) return Delay();  // one frame stays as painted
  Dispose(*canvas);
  index_ = (index_ + 1) % decoder_->GetFrameCount();
  if (index_ == 0) return PaintFirstFrame(canvas);
  PaintFrame(*canvas);
  return Delay();
}

}  // namespace ImageWidget
