/*
 * Turns a string into blended pixels, or just into its extent. A draw checks its arguments,
 * premultiplies the colour and has TextLayout split the text into line buffers kept on the font
 * engine. It then aligns the block and its lines, looks each character up again and hands the
 * glyphs found to GlyphBlender, which cuts them to one precomputed limit box. Measuring stops
 * after the split and stores no lines.
 */
#include "TextDraw.h"

#include "TextFlags.h"
#include "TextLayout.h"
#include "ui/canvas/DrawArea.h"
#include "ui/kernels/Kernels.h"

namespace Helvar::UI {

namespace {

// The pixels a call blends into and the limits every glyph is cut to.
class GlyphBlender {
 public:
  // limit_ is built from canvas_, which is initialised first because it is declared first. Clip
  // and mask can only shrink it, so Blend needs a single further Meet per glyph.
  GlyphBlender(const TextTarget& target, const Box& textArea, std::uint32_t color)
      : canvas_{target.bitmap.GetPixels(), target.bitmap.GetWidth(), target.bitmap.GetHeight(), false},
        limit_(textArea.Meet(Box::Sized(0, 0, canvas_.width, canvas_.height))),
        color_(color) {
    if (target.clip.width >= 1 && target.clip.height >= 1) limit_ = limit_.Meet(Box::Of(target.clip));
    if (target.mask.IsOk()) {
      mask_ = Plane{target.mask.GetPixels(), target.mask.GetWidth(), target.mask.GetHeight(), false};
      maskAt_ = target.maskOffset;
      limit_ = limit_.Meet(Box::Sized(maskAt_.x, maskAt_.y, mask_.width, mask_.height));
    }
  }

  // The glyph's top-left corner at (x, y).
  void Blend(const Glyph& glyph, std::int64_t x, std::int64_t y) const {
    if (!glyph.rows) return;
    const Box area = Box::Sized(x, y, glyph.width, glyph.height).Meet(limit_);
    if (area.IsEmpty()) return;
    BlendJob job{nullptr, canvas_.width, area.Width(), area.Height()};
    std::ptrdiff_t stride = 0;
    job.dst = const_cast<std::uint32_t*>(FirstPixel(canvas_, 0, 0, area, stride));
    // Walked from the area's bottom row upwards, as the destination's memory.
    job.coverage = glyph.rows + (area.y1 - 1 - y) * glyph.pitch + (area.x0 - x);
    // For an uncut 10-row glyph at y = 9, area.y1 is 19, so coverage starts at row 19 - 1 - 9 = 9
    // and the negative stride leads back to row 0.
    job.coverageStride = -glyph.pitch;
    job.color = color_;
    if (mask_.pixels) {
      job.mask = FirstPixel(mask_, maskAt_.x, maskAt_.y, area, job.maskStride);
      ActiveKernels().blendGlyphMasked(job);
    } else {
      ActiveKernels().blendGlyph(job);
    }
  }

 private:
  Plane canvas_;
  Box limit_;
  std::uint32_t color_;
  Plane mask_{nullptr, 0, 0, false};
  Point maskAt_{0, 0};
};

}  // namespace

HLVRESULT DrawText(const TextTarget& target, const wchar_t* text, const Rect& rect, int flags,
                   std::uint8_t alpha) {
  if (!text) return E_INVALIDARG;
  FontEngine* engine = FontEngine::INSTANCE;
  if (!engine || (!target.font && !target.fallbackFont)) return E_FAIL;
  if (!target.bitmap.IsOk()) return E_FAIL;
  const std::uint32_t color = PremultiplyColor(target.foreground.argb, alpha);
  if ((color >> 24) == 0) return S_OK;

  const std::int64_t left = std::int64_t{rect.x} + target.offset.x;
  const std::int64_t top = std::int64_t{rect.y} + target.offset.y;
  const GlyphBlender blender(target, Box::Sized(left, top, rect.width, rect.height), color);
  TextLayout layout(*engine, target.font, target.fallbackFont);
  const int lineHeight = layout.LineHeight();
  TextLines& lines = engine->lines;
  const Size block = layout.Split(text, rect.width, flags, &lines);

  std::int64_t y = top;
  if (rect.height > block.height) {
    if (flags & TEXT::BOTTOM)
      y += rect.height - block.height;
    else if (flags & TEXT::MIDDLE)
      y += (rect.height - block.height) / 2;
  }
  FTC_ImageTypeRec type{};
  Glyph glyph;
  for (std::size_t i = 0; i < lines.texts.size(); ++i) {
    std::int64_t x = left;
    // The difference turns negative for a line wider than the rectangle: 70 px in 60 starts 10 px
    // left of it with RIGHT, 5 with CENTER.
    if (flags & TEXT::RIGHT)
      x += std::int64_t{rect.width} - lines.widths[i];
    else if (flags & TEXT::CENTER)
      x += (std::int64_t{rect.width} - lines.widths[i]) / 2;
    for (wchar_t ch : lines.texts[i]) {
      // A character that Split replaced is looked up here as '?', so its advance moves the pen
      // although the line's width counts 0 for it.
      if (!layout.Find(ch, type, glyph)) continue;
      // The baseline lies the supplying font's height below the line's top.
      blender.Blend(glyph, x + glyph.left, y + std::int64_t{type.height} - glyph.top);
      x += glyph.xAdvance;
      y += glyph.yAdvance;
    }
    y += lineHeight;
  }
  return S_OK;
}

HLVRESULT MeasureText(const Font* font, const Font* fallbackFont, const wchar_t* text, int width, int flags,
                      Size& size) {
  if (!text) return E_INVALIDARG;
  FontEngine* engine = FontEngine::INSTANCE;
  if (!engine || (!font && !fallbackFont)) return E_FAIL;
  // Reached only once the checks pass, so a failed call leaves size as the caller set it.
  size = TextLayout(*engine, font, fallbackFont).Split(text, width, flags, nullptr);
  return S_OK;
}

}  // namespace Helvar::UI
