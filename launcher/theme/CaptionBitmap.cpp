/*
 * Draws a caption onto a copy of a box background through a temporary canvas. The font size is set
 * before the text is measured, and the measured extent then places both the halo and the text.
 */
#include "launcher/theme/CaptionBitmap.h"

#include <cstring>

#include "helvar/Unknown.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/Font.h"

namespace zaq {

using Helvar::UI::Bitmap;
using Helvar::UI::Canvas;
using Helvar::UI::Rect;
using Helvar::UI::Size;

namespace {

// One line, no wrapping, cut at the width.
constexpr int kCaptionFormat = 48;
constexpr int kCaptionPoints = 19;

Bitmap DeepCopy(const Bitmap& source) {
  Bitmap copy;
  if (!source.IsOk() || Helvar::Failed(copy.Create(source.GetWidth(), source.GetHeight())) || !copy.IsOk())
    return Bitmap();
  // Copies width times height pixels of four bytes as one block, so a 300 x 200 picture takes
  // 240000 bytes; widening the width first keeps the product out of int.
  std::memcpy(copy.GetPixels(), source.GetPixels(),
              sizeof(std::uint32_t) * static_cast<std::size_t>(source.GetWidth()) * source.GetHeight());
  return copy;
}

}  // namespace

Bitmap RenderCaptionBitmap(const wxString& caption, const Bitmap& background, int centreX, int centreY) {
  Canvas* canvas = Canvas::CreateInstance(background.GetSize(), &HLV_MODULE);
  if (!canvas) return Bitmap();
  const Bitmap copy = DeepCopy(background);
  canvas->SetBitmap(copy);
  if (Helvar::UI::Font* font = canvas->GetFont()) font->SetPointSize(kCaptionPoints);
  if (Helvar::UI::Font* fallback = canvas->GetFallbackFont()) fallback->SetPointSize(kCaptionPoints);
  Size extent{0, 0};
  canvas->GetTextExtent(caption.wc_str(), background.GetWidth(), kCaptionFormat, extent);
  // Halves are truncated: a text 101 wide centred on 200 starts at 150.
  const int left = centreX - extent.width / 2;
  const int top = centreY - extent.height / 2;
  canvas->SetForegroundColor(Helvar::UI::Color(0x03333333));
  // The shifted copies overlap most near the strokes, so the halo thins outwards; the text comes
  // last to lie on top.
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy)
      canvas->Draw(caption.wc_str(), Rect{left + dx, top + dy, extent.width, extent.height}, kCaptionFormat, 255);
  canvas->SetForegroundColor(Helvar::UI::Color(0xAA333333));
  canvas->Draw(caption.wc_str(), Rect{left, top, extent.width, extent.height}, kCaptionFormat, 255);
  const Bitmap drawn = canvas->GetBitmap();
  canvas->Release();
  return drawn;
}

}  // namespace zaq
