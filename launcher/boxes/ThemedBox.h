#pragma once
// What the theme's two message boxes share: the window's stacking and
// sound from the style, the captioned background and the text.
#include <cstdint>

#include "helvar/ui/BoxBase.h"
#include "launcher/theme/ThemeImages.h"

namespace Helvar {
namespace UI {
class TextCtrl;
}
}  // namespace Helvar

namespace zaq {

class ThemedBox : public Helvar::UI::BoxBase {
 public:
  // Style bits read here: the toolkit's stay-on-top flag and its icons.
  static constexpr std::int32_t kStayOnTop = 0x8000;
  static constexpr std::int32_t kIconFlags = 0xC0F00;
  static constexpr int kTopOrder = 2000;

  ~ThemedBox() override;

  // The box's text; null before it is made.
  const Helvar::UI::TextCtrl* GetText() const { return text_; }

 protected:
  ThemedBox(Helvar::UI::Window* parent, int bottom, const Helvar::UI::Size& size, std::int32_t style);
  // The caption drawn into `background` of the current theme; false (and
  // no background) without a current theme.
  bool PaintBackground(const wchar_t* caption, Image background);
  // The box's text; `wrap` breaks lines longer than the box is wide, and a
  // text of more lines than the metrics' place holds grows it down to
  // `lowest` at most.
  void AddText(const wchar_t* text, bool wrap, int lowest);

  Helvar::UI::TextCtrl* text_ = nullptr;
};

}  // namespace zaq
