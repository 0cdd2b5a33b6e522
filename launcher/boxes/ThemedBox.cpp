/*
 * Supplies the parts that the derived boxes put together in their constructors: PaintBackground
 * draws the caption into a theme image, and AddText creates the text control in a place measured
 * beforehand. Both take their positions from g_boxMetrics, so that must be initialised before a
 * box is built.
 */
#include "launcher/boxes/ThemedBox.h"

#include <algorithm>

#include "helvar/SoundManager.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/TextCtrl.h"
#include "launcher/boxes/BoxMetrics.h"
#include "launcher/theme/CaptionBitmap.h"
#include "launcher/theme/Theme.h"

namespace zaq {

namespace {

constexpr Helvar::UI::Color kTextColor(0xAA333333u);
constexpr Helvar::UI::Color kOutlineColor(0x09FFFFFFu);
// Centred both ways.
constexpr int kTextAlign = 5;
// The canvas' flag for text that wraps at its width.
constexpr int kWrap = 0x10;

}  // namespace

ThemedBox::ThemedBox(Helvar::UI::Window* parent, int bottom, const Helvar::UI::Size& size, std::int32_t style)
    : BoxBase(parent, g_boxMetrics.top, g_boxMetrics.middle, bottom, size, (style & kStayOnTop) ? kTopOrder : 0) {
  // One icon bit out of the mask is enough to give the box its sound.
  if (style & kIconFlags) SetSoundEffect(Helvar::SOUND::MessagePopup);
}

ThemedBox::~ThemedBox() {
  if (text_) text_->Destroy();
}

bool ThemedBox::PaintBackground(const wchar_t* caption, Image background) {
  const Theme* theme = CurrentTheme();
  if (!theme) return false;
  SetBackground(RenderCaptionBitmap(caption ? caption : L"", theme->GetBoxBackground(background),
                                    g_boxMetrics.captionCentre.x, g_boxMetrics.captionCentre.y));
  return true;
}

namespace {

// The text's place: the metrics' rectangle, taller where the wrapped text
// needs more lines than it holds, down to `lowest` at most.
Helvar::UI::Rect TextPlace(const wchar_t* text, bool wrap, int lowest) {
  Helvar::UI::Rect place = g_boxMetrics.text;
  // The one-pixel canvas serves only to measure, since the wrap width is passed to GetTextExtent;
  // unwrapped text skips this and keeps the metrics' place.
  Helvar::UI::Canvas* canvas = wrap ? Helvar::UI::Canvas::CreateInstance(Helvar::UI::Size{1, 1}, &HLV_MODULE) : nullptr;
  if (!canvas) return place;
  Helvar::UI::Size needed{0, 0};
  // With place.y 91, height 50 and lowest 169, a needed height of 20 keeps 50, 60 gives 60 and 120
  // is cut to 78. A failed measurement also keeps 50.
  if (Helvar::Succeeded(canvas->GetTextExtent(text, place.width, kWrap | kTextAlign, needed)))
    place.height = std::max(place.height, std::min(needed.height, lowest - place.y));
  canvas->Release();
  return place;
}

}  // namespace

void ThemedBox::AddText(const wchar_t* text, bool wrap, int lowest) {
  if (!text) text = L"";
  text_ = Helvar::UI::TextCtrl::CreateInstance(GetView(), TextPlace(text, wrap, lowest), text, kTextAlign, wrap, -1,
                                               &HLV_MODULE);
  if (!text_) return;
  text_->SetTextColor(kTextColor);
  text_->SetTextEffect(Helvar::UI::TEXTFX::OUTLINE, kOutlineColor);
}

}  // namespace zaq
