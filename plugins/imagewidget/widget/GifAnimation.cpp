#include "plugins/imagewidget/widget/GifAnimation.h"

#include <wx/anidecod.h>
#include <wx/gifdecod.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Canvas.h"
#include "plugins/imagewidget/module/PluginModule.h"

namespace ImageWidget {

using Helvar::UI::Bitmap;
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
  if (decoder_->GetDisposalMethod(index_) == wxANIM_TOPREVIOUS) {
    const Size size = GetSize();
    if (!saved_) saved_ = Canvas::CreateInstance(size, &g_module);
    if (saved_) saved_->Fill(canvas.GetBitmap(), Point{0, 0}, Rect{0, 0, size.width, size.height}, 255);
  }
  wxImage frame;
  if (!decoder_->ConvertToImage(index_, &frame) || !frame.IsOk()) return;
  if (!frame.HasAlpha()) frame.InitAlpha();
  const wxPoint position = decoder_->GetFramePosition(index_);
  canvas.Draw(Bitmap(frame), Point{position.x, position.y}, Rect{0, 0, frame.GetWidth(), frame.GetHeight()}, 255);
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
