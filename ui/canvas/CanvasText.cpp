// The text road of the canvas. Text is laid out and drawn with the canvas'
// fonts through the glyph kernels; until a text engine is plugged in here,
// every text call fails as a canvas without fonts does.
#include "helvar/ui/Canvas.h"
#include "ui/canvas/UiThread.h"

namespace Helvar {
namespace UI {

HLVRESULT Canvas::Draw(const wchar_t*, const Rect&, int, std::uint8_t) {
  HLV_ASSERT_UI_THREAD();
  return E_FAIL;
}

HLVRESULT Canvas::GetTextExtent(const wchar_t*, int, int, Size&) const {
  HLV_ASSERT_UI_THREAD();
  return E_FAIL;
}

}  // namespace UI
}  // namespace Helvar
