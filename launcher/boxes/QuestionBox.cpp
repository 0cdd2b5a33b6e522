/*
 * Builds the two-button box on the shared themed one and dismisses it with the id it is given as
 * the answer. The constructor paints the background first and adds text and buttons only if that
 * worked. OnShow hides them and OnExpand brings them back, so both must cope with null members.
 */
#include "launcher/boxes/QuestionBox.h"

#include "helvar/Log.h"
#include "helvar/ui/ImageButton.h"
#include "helvar/ui/TextCtrl.h"
#include "helvar/ui/View.h"
#include "launcher/boxes/BoxMetrics.h"
#include "launcher/theme/Theme.h"

namespace zaq {

namespace {

constexpr Helvar::UINT kKeyUp = 257;
constexpr Helvar::WPARAM kReturnKey = 13;

Helvar::UI::ImageButton* MakeButton(Helvar::UI::View* parent, const Helvar::UI::Rect& rect, const wchar_t* name,
                                    int id, const Theme& theme, Image normal, Image hover) {
  Helvar::UI::ImageButton* button = Helvar::UI::ImageButton::CreateInstance(parent, rect, name, id, &HLV_MODULE);
  if (button) button->SetIcon(theme.GetImage(normal), theme.GetImage(hover), theme.GetImage(hover));
  return button;
}

}  // namespace

QuestionBox::QuestionBox(Helvar::UI::Window* parent, const wchar_t* caption, const wchar_t* text,
                         std::int32_t style)
    : ThemedBox(parent, g_boxMetrics.questionBottom, g_boxMetrics.questionSize, style) {
  if (!PaintBackground(caption, Image::Dialog)) return;
  // The text may grow to one margin above the buttons: at scale 1 down to 185 - 16 = 169, which
  // from its top at 91 leaves 78.
  AddText(text, true, g_boxMetrics.yes.y - g_boxMetrics.text.x);
  const Theme& theme = *CurrentTheme();
  yes_ = MakeButton(GetView(), g_boxMetrics.yes, L"Yes Button", kYes, theme, Image::OkNormal, Image::OkHover);
  no_ = MakeButton(GetView(), g_boxMetrics.no, L"No Button", kNo, theme, Image::CancelNormal, Image::CancelHover);
}

QuestionBox::~QuestionBox() {
  // The text is left to the base destructor, which runs after this one.
  if (yes_) yes_->Destroy();
  if (no_) no_->Destroy();
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"QuestionBox", L"QuestionBox");
}

void QuestionBox::ShowButtons(bool show) {
  for (Helvar::UI::ImageButton* button : {yes_, no_})
    if (button && button->GetView()) button->GetView()->Show(show);
}

void QuestionBox::OnShow() {
  if (text_) text_->Hide(false);
  ShowButtons(false);
}

void QuestionBox::OnExpand() {
  if (text_) text_->Show(true);
  ShowButtons(true);
}

HLVRESULT QuestionBox::OnCommand(int id) { return DismissMessage(id) ? Helvar::S_OK : Helvar::E_FAIL; }

HLVRESULT QuestionBox::HandleMessage(Helvar::UINT message, Helvar::WPARAM w, Helvar::LPARAM l) {
  // Without a theme yes_ is null, so Return gives no answer. The message goes on to the base class
  // in either case.
  if (message == kKeyUp && w == kReturnKey && yes_) OnCommand(kYes);
  return ThemedBox::HandleMessage(message, w, l);
}

}  // namespace zaq
