// The text road of the canvas: its fonts, colour, offset, clip and mask go
// to the text layout and drawing of ui/text, which blends every glyph with
// the glyph kernels.
#include "helvar/ui/Canvas.h"
#include "ui/canvas/UiThread.h"
#include "ui/text/TextDraw.h"

namespace Helvar {
namespace UI {

HLVRESULT Canvas::Draw(const wchar_t* text, const Rect& rect, int flags, std::uint8_t alpha) {
  HLV_ASSERT_UI_THREAD();
  const TextTarget target{bitmap_, mask_, maskOffset_, clip_, offset_, foreground_, font_, fallbackFont_};
  return DrawText(target, text, rect, flags, alpha);
}

HLVRESULT Canvas::GetTextExtent(const wchar_t* text, int width, int flags, Size& size) const {
  HLV_ASSERT_UI_THREAD();
  return MeasureText(font_, fallbackFont_, text, width, flags, size);
}

}  // namespace UI
}  // namespace Helvar
