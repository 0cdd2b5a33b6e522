// The canvas' state: bitmap, mask, fonts and the operations that do not
// draw. Drawing is in CanvasDraw.cpp, moving pixels in CanvasTransfer.cpp
// and text in CanvasText.cpp.
#include "helvar/ui/Canvas.h"

#include <algorithm>

#include "helvar/Identifiers.h"
#include "helvar/ui/Font.h"
#include "ui/canvas/UiThread.h"

namespace Helvar {
namespace UI {

Canvas::Canvas()
    : foreground_(0xFF000000),
      background_(0),
      clip_{0, 0, 0, 0},
      offset_{0, 0},
      maskOffset_{0, 0},
      font_(nullptr),
      fallbackFont_(nullptr) {
  HLV_ASSERT_UI_THREAD();
}

Canvas::~Canvas() {
  SetFont(nullptr);
  SetFallbackFont(nullptr);
}

HLVRESULT Canvas::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IUnknown*>(this)},
                                {HLV_ID_ICanvas, static_cast<Canvas*>(this)}});
}

HLVRESULT Canvas::SetSize(const Size& size) {
  HLV_ASSERT_UI_THREAD();
  if (size == bitmap_.GetSize()) return S_OK;
  Bitmap fresh;
  const HLVRESULT result = fresh.Create(size.width, size.height);
  if (Failed(result)) return result;
  return SetBitmap(fresh);
}

HLVRESULT Canvas::SetBitmap(const Bitmap& bitmap) {
  HLV_ASSERT_UI_THREAD();
  bitmap_ = bitmap;
  return S_OK;
}

HLVRESULT Canvas::SetMask(const Bitmap& mask, const Point& pos) {
  HLV_ASSERT_UI_THREAD();
  mask_ = mask;
  maskOffset_ = Point{offset_.x + pos.x, offset_.y + pos.y};
  return S_OK;
}

namespace {
// Takes a reference to the new font before dropping the old one.
void Hold(Font*& field, Font* font) {
  if (field == font) return;
  if (font) font->AddRef();
  if (field) field->Release();
  field = font;
}
}  // namespace

HLVRESULT Canvas::SetFont(Font* font) {
  HLV_ASSERT_UI_THREAD();
  Hold(font_, font);
  return S_OK;
}

HLVRESULT Canvas::SetFallbackFont(Font* font) {
  HLV_ASSERT_UI_THREAD();
  Hold(fallbackFont_, font);
  return S_OK;
}

std::uint32_t* Canvas::GetBuffer(Size& size) const {
  if (!bitmap_.IsOk()) return nullptr;
  size = bitmap_.GetSize();
  return bitmap_.GetPixels();
}

bool Canvas::UnpremultiplyBitmap(Bitmap& bitmap) {
  std::uint32_t* pixels = bitmap.GetPixels();
  if (!pixels) return false;
  const std::size_t count = std::size_t(bitmap.GetWidth()) * std::size_t(bitmap.GetHeight());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t a = pixels[i] >> 24;
    if (a == 0) continue;
    std::uint32_t out = a << 24;
    // Colour above alpha is invalid data; it saturates instead of wrapping.
    for (int shift = 0; shift < 24; shift += 8)
      out |= std::min<std::uint32_t>(255, ((pixels[i] >> shift) & 0xFF) * 255 / a) << shift;
    pixels[i] = out;
  }
  return true;
}

HLVRESULT Canvas::OnCreate(MODULE*, IUnknown*, const UID&, void**) { return S_OK; }

}  // namespace UI
}  // namespace Helvar
