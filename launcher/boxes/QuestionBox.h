#pragma once
// The Yes/No message box: caption, wrapped text and two buttons whose ids
// (the toolkit's Yes and No) become the answer.
#include "launcher/boxes/ThemedBox.h"

namespace Helvar {
namespace UI {
class ImageButton;
}
}  // namespace Helvar

namespace zaq {

class QuestionBox final : public ThemedBox {
 public:
  static constexpr int kYes = 5103;
  static constexpr int kNo = 5104;

  // Without a current theme the box has neither text nor buttons.
  QuestionBox(Helvar::UI::Window* parent, const wchar_t* caption, const wchar_t* text, std::int32_t style);
  ~QuestionBox() override;

  void OnShow() override;
  void OnExpand() override;
  HLVRESULT OnCommand(int id) override;
  // Return answers Yes; the rest as in every box (Escape closes unanswered).
  HLVRESULT HandleMessage(Helvar::UINT message, Helvar::WPARAM w, Helvar::LPARAM l) override;

 private:
  void ShowButtons(bool show);

  Helvar::UI::ImageButton* yes_ = nullptr;
  Helvar::UI::ImageButton* no_ = nullptr;
};

}  // namespace zaq
