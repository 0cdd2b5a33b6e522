#include "launcher/boxes/ThemedBox.h"

#include "helvar/SoundManager.h"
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

}  // namespace

ThemedBox::ThemedBox(Helvar::UI::Window* parent, int bottom, const Helvar::UI::Size& size, std::int32_t style)
    : BoxBase(parent, g_boxMetrics.top, g_boxMetrics.middle, bottom, size, (style & kStayOnTop) ? kTopOrder : 0) {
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

void ThemedBox::AddText(const wchar_t* text, bool wrap) {
  text_ = Helvar::UI::TextCtrl::CreateInstance(GetView(), g_boxMetrics.text, text ? text : L"", kTextAlign, wrap, -1,
                                               &HLV_MODULE);
  if (!text_) return;
  text_->SetTextColor(kTextColor);
  text_->SetTextEffect(Helvar::UI::TEXTFX::OUTLINE, kOutlineColor);
}

}  // namespace zaq
