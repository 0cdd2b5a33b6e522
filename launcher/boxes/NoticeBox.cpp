#include "launcher/boxes/NoticeBox.h"

#include "helvar/Log.h"
#include "helvar/ui/TextCtrl.h"
#include "launcher/boxes/BoxMetrics.h"

namespace zaq {

NoticeBox::NoticeBox(Helvar::UI::Window* parent, const wchar_t* caption, const wchar_t* text, std::int32_t style)
    : ThemedBox(parent, g_boxMetrics.noticeBottom, g_boxMetrics.noticeSize, style) {
  PaintBackground(caption, Image::Message);
  // Wrapped as the question's is, into the foot the plain box leaves empty:
  // on one line a message longer than the box (a failed save naming its
  // files) was cut at the box's edge.
  AddText(text, true, g_boxMetrics.noticeSize.height - g_boxMetrics.text.x);
  SetAutoHide(kAutoHideMs);
}

NoticeBox::~NoticeBox() {
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"NoticeBox", L"NoticeBox");
}

void NoticeBox::OnShow() {
  if (text_) text_->Hide(false);
}

void NoticeBox::OnExpand() {
  if (text_) text_->Show(true);
}

void NoticeBox::OnClick() { DismissMessage(kClickResult); }

}  // namespace zaq
