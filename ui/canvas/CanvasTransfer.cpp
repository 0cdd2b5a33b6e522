// Moving pixels as memory: scrolling inside the canvas and stretching from
// another canvas. Coordinates are top-down while the rows are stored
// bottom-up, so every y is turned into a row index first.
#include <cstring>
#include <vector>

#include "helvar/ui/Canvas.h"
#include "ui/canvas/DrawArea.h"
#include "ui/canvas/UiThread.h"
#include "ui/kernels/Stretch.h"

namespace Helvar {
namespace UI {

HLVRESULT Canvas::Scroll(const Rect& rect, const Point& delta) {
  HLV_ASSERT_UI_THREAD();
  if (!bitmap_.IsOk()) return E_FAIL;
  const std::int32_t width = bitmap_.GetWidth(), height = bitmap_.GetHeight();
  const Box bounds = Box::Sized(0, 0, width, height);
  const bool whole = rect.width == -1 && rect.height == -1;
  const Box scrolled = whole ? bounds : Box::Of(rect).Meet(bounds);
  // Pixels land inside the scrolled rectangle (and the clip), and come from
  // inside it; what nothing lands on keeps its old value.
  Box target = scrolled.Meet(Box{scrolled.x0 + delta.x, scrolled.y0 + delta.y, scrolled.x1 + delta.x,
                                 scrolled.y1 + delta.y});
  if (clip_.width >= 1 && clip_.height >= 1) target = target.Meet(Box::Of(clip_));
  if (target.IsEmpty() || (delta.x == 0 && delta.y == 0)) return S_OK;

  std::uint32_t* pixels = bitmap_.GetPixels();
  const std::size_t bytes = std::size_t(target.Width()) * 4;
  auto row = [&](std::int64_t y, std::int64_t x) { return pixels + (height - 1 - y) * std::int64_t{width} + x; };
  // Rows in an order that reads every source row before it is overwritten.
  const bool downwards = delta.y > 0;
  for (std::int32_t i = 0; i < target.Height(); ++i) {
    const std::int64_t y = downwards ? target.y1 - 1 - i : target.y0 + i;
    std::memmove(row(y, target.x0), row(y - delta.y, target.x0 - delta.x), bytes);
  }
  return S_OK;
}

HLVRESULT Canvas::StretchFill(Canvas* source, const Rect& target, const Rect& from) {
  HLV_ASSERT_UI_THREAD();
  if (!source || !bitmap_.IsOk() || !source->bitmap_.IsOk()) return E_FAIL;
  const Bitmap& input = source->bitmap_;
  PixelPlane src{input.GetPixels(), input.GetWidth(), input.GetHeight()};
  std::vector<std::uint32_t> copy;
  if (input.SharesWith(bitmap_)) {
    // Stretching within one bitmap: read from a copy taken first.
    copy.assign(src.pixels, src.pixels + std::size_t(src.width) * std::size_t(src.height));
    src.pixels = copy.data();
  }
  StretchNearest(PixelPlane{bitmap_.GetPixels(), bitmap_.GetWidth(), bitmap_.GetHeight()}, target, src, from);
  return S_OK;
}

}  // namespace UI
}  // namespace Helvar
