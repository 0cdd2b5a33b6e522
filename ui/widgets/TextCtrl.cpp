#include "helvar/ui/TextCtrl.h"

#include <algorithm>
#include <new>

#include "helvar/Log.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"

namespace Helvar {
namespace UI {
namespace {

constexpr int WRAP = 16;
constexpr int SINGLE_LINE = 32;

// Where a box of `extent` lies in `size` for alignment bits `align` (0
// start, 1 centre, 2 end).
int Align(int align, int size, int extent) {
  switch (align) {
    case 1:
      return (size - extent) >> 1;
    case 2:
      return size - extent;
    default:
      return 0;
  }
}

}  // namespace

TextCtrl* TextCtrl::CreateInstance(View* parent, const Rect& rect, const wchar_t* text, int align, bool wrap, int id,
                                   MODULE* module) {
  auto* control = new (std::nothrow) TextCtrl(align | (wrap ? WRAP : SINGLE_LINE));
  if (!control) return nullptr;
  if (!control->Create(parent, rect, L"Text View", id, module)) {
    control->Release();
    return nullptr;
  }
  control->text_ = text ? text : L"";
  return control;
}

TextCtrl::TextCtrl(int flags)
    : flags_(flags), effect_(TEXTFX::NONE), dirty_(true), textColor_(0xFF000000u), backgroundColor_(0),
      effectColor_(0) {}

TextCtrl::~TextCtrl() {
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"TextCtrl", L"TextCtrl");
}

HLVRESULT TextCtrl::MarkDirty() {
  if (!GetView()) return E_FAIL;
  dirty_ = true;
  GetView()->Invalidate();
  return S_OK;
}

HLVRESULT TextCtrl::SetTextColor(Color color) {
  textColor_ = color;
  return MarkDirty();
}

HLVRESULT TextCtrl::SetBackgroundColor(Color color) {
  backgroundColor_ = color;
  return MarkDirty();
}

HLVRESULT TextCtrl::SetTextEffect(TEXTFX::TYPE effect, Color color) {
  effect_ = effect;
  effectColor_ = color;
  return MarkDirty();
}

HLVRESULT TextCtrl::SetText(const wchar_t* text, bool animate) {
  if (!IsReady()) return E_FAIL;
  text_ = text ? text : L"";
  dirty_ = true;
  EndAnimation();
  StartCrossFade(animate);
  return S_OK;
}

HLVRESULT TextCtrl::HandleEvent(Event& event) {
  if (event.type == VIEW_EVENT::SIZE) dirty_ = true;
  return FadingCtrl::HandleEvent(event);
}

void TextCtrl::OnPaint(Canvas& canvas) {
  if (!dirty_) return;
  Size size{0, 0};
  GetView()->GetSize(size);
  UpdateTextCache(size, canvas);
}

void TextCtrl::UpdateTextCache(const Size& size, Canvas& canvas) {
  dirty_ = false;
  Size layout{0, 0};
  // A text that cannot be measured keeps the old rendering until the next
  // change.
  if (Failed(canvas.GetTextExtent(text_.wc_str(), size.width, flags_, layout))) return;
  layout.height = std::min(layout.height, size.height);
  // Three pixels wider and higher than the text: room for the outline
  // around the text drawn at (1, 1).
  const Size extent{layout.width + 3, layout.height + 3};
  const Point offset{Align(flags_ & 3, size.width, extent.width), Align((flags_ >> 2) & 3, size.height, extent.height)};
  Replace(Bitmap(extent.width, extent.height), offset);
  RenderText(canvas, layout);
}

// The paint canvas is borrowed for the drawing; its colours keep the values
// set here. The text is laid out in the box it was measured in, so a wrapped
// text keeps the line breaks of its measurement.
void TextCtrl::RenderText(Canvas& canvas, const Size& layout) const {
  const Bitmap saved = canvas.GetBitmap();
  Point savedOffset;
  Rect savedClip;
  canvas.GetOffset(savedOffset);
  canvas.GetClip(savedClip);
  canvas.SetBitmap(Shown());
  canvas.SetOffset(Point{0, 0});
  canvas.SetClip(Rect{0, 0, 0, 0});
  canvas.SetBackgroundColor(backgroundColor_);
  if (effect_ == TEXTFX::OUTLINE && effectColor_.alpha != 0) {
    canvas.SetForegroundColor(effectColor_);
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y) canvas.Draw(text_.wc_str(), Rect{x, y, layout.width, layout.height}, flags_, 255);
  }
  canvas.SetForegroundColor(textColor_);
  canvas.Draw(text_.wc_str(), Rect{1, 1, layout.width, layout.height}, flags_, 255);
  canvas.SetOffset(savedOffset);
  canvas.SetClip(savedClip);
  canvas.SetBitmap(saved);
}

}  // namespace UI
}  // namespace Helvar
