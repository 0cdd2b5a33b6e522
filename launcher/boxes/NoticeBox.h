#pragma once
// The plain message box: caption and text; it closes on a click (answer
// -3) or by itself 4 seconds after it has opened.
#include "launcher/boxes/ThemedBox.h"

namespace zaq {

class NoticeBox final : public ThemedBox {
 public:
  static constexpr int kAutoHideMs = 4000;
  static constexpr int kClickResult = -3;

  NoticeBox(Helvar::UI::Window* parent, const wchar_t* caption, const wchar_t* text, std::int32_t style);
  ~NoticeBox() override;

  void OnShow() override;
  void OnExpand() override;
  void OnClick() override;
};

}  // namespace zaq
