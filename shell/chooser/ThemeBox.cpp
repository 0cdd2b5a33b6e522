/*
 * A modal box that pages through the installed themes by their previews and reports which one was
 * chosen. The constructor lists the themes, composes the background picture once and makes the
 * controls; these stay hidden from OnShow until OnExpand. Button ids arrive in OnCommand, which
 * either moves the selection through Select or dismisses the box. selection_ is an index into
 * themes_, and Select is what keeps it in range. RunThemeChooser drives the whole run and reads
 * the selection after the modal loop has ended.
 */
#include "shell/chooser/ThemeBox.h"

#include <new>

#include <wx/intl.h>

#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/SoundManager.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/Font.h"
#include "helvar/ui/ImageButton.h"
#include "helvar/ui/ImageCtrl.h"
#include "helvar/ui/TextCtrl.h"
#include "helvar/ui/ThemeChooser.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "shell/popups/ProgramPictures.h"
#include "ui/text/TextFlags.h"

namespace Helvar {
namespace UI {
namespace {

constexpr int ORDER_ABOVE = 2000;
constexpr std::uint8_t ENABLED_ALPHA = 255, DISABLED_ALPHA = 128;
constexpr Color CAPTION_COLOR = 0xAA333333u, CAPTION_OUTLINE = 0x03333333u;
constexpr Color PREVIEW_COLOR = 0xAA333333u, PREVIEW_EFFECT = 0x09FFFFFFu;
constexpr int CAPTION_FLAGS = TEXT::WRAP | TEXT::SINGLE_LINE;
constexpr int PREVIEW_ALIGN = 5;  // centred both ways

// The layout in design pixels, scaled once.
struct Metrics {
  Size box;
  // header, body and footer are heights in the box and add up to its 350 design pixels.
  // pictureBody is the height of the body in the background picture, which is shorter and gets
  // stretched. captionSize is not scaled.
  int header, body, footer, border, pictureBody, captionSize;
  Rect preview, previous, next, yes, no;
};

const Metrics& Layout() {
  // Worked out at the first call and kept, so a later change of the scale factor has no effect
  // here. Fractions are cut off: at a scale of 1.5, 75 becomes 112.
  static const Metrics metrics = [] {
    const double scale = HLV_FACTOR_SCALE;
    auto s = [scale](int value) { return static_cast<int>(value * scale); };
    auto r = [&s](int x, int y, int w, int h) { return Rect{s(x), s(y), s(w), s(h)}; };
    return Metrics{Size{s(350), s(350)}, s(75), s(179), s(96), s(16), s(82), 19,
                   r(10, 72, 330, 186),  r(20, 82, 28, 28), r(302, 82, 28, 28), r(80, 282, 40, 40),
                   r(230, 282, 40, 40)};
  }();
  return metrics;
}

Bitmap Icon(const char* name) { return LoadProgramPicture(wxString("Images/icon/") + name); }

Bitmap PreviewOf(const ThemeEntry& entry) {
  // A theme without a picture gives an empty bitmap, which ShowPreview takes as the sign to show a
  // text instead.
  return entry.preview.IsOk() ? Bitmap(entry.preview.ConvertToImage()) : Bitmap();
}

// The member is cleared before Destroy, so that code reached from there sees null and not a dying
// control. The overloads exist because a reference to a TextCtrl pointer can't bind to a pointer
// of another control type.
void Discard(TextCtrl*& control) {
  if (TextCtrl* held = control) {
    control = nullptr;
    held->Destroy();
  }
}
void Discard(ImageCtrl*& control) {
  if (ImageCtrl* held = control) {
    control = nullptr;
    held->Destroy();
  }
}
void Discard(ImageButton*& button) {
  if (ImageButton* held = button) {
    button = nullptr;
    held->Destroy();
  }
}

void ShowButton(ImageButton* button, bool show) {
  if (button && button->GetView()) button->GetView()->Show(show);
}

// With dim the view is also drawn at half alpha; the Yes button goes without, as it has a disabled
// picture of its own.
void EnableButton(ImageButton* button, bool enable, bool dim) {
  if (!button || !button->GetView()) return;
  button->GetView()->Enable(enable);
  if (dim) button->GetView()->SetAlpha(enable ? ENABLED_ALPHA : DISABLED_ALPHA);
}

}  // namespace

ThemeBox::ThemeBox(Window* parent)
    : BoxBase(parent, Layout().header, Layout().body, Layout().footer, Layout().box, ORDER_ABOVE),
      selection_(0),
      text_(nullptr),
      image_(nullptr),
      previous_(nullptr),
      next_(nullptr),
      yes_(nullptr),
      no_(nullptr) {
  SetSoundEffect(SOUND::MessagePopup);
  const Metrics& m = Layout();
  // Must come before MakeControls, which picks the Yes button's pictures by whether there are
  // themes.
  if (ThemeManager* themes = ThemeManager::GetInstance())
    themes->ListThemes(Size{m.preview.width, m.preview.height}, themes_);
  // Without the program's folder there are no pictures to load, so the box stays without controls;
  // the other methods therefore test each control for null.
  if (ProgramFolder().empty()) return;
  ComposeBackground();
  MakeControls();
}

ThemeBox::~ThemeBox() {
  Log::INSTANCE.Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"ThemeBox", L"ThemeBox");
  Discard(text_);
  Discard(image_);
  Discard(previous_);
  Discard(next_);
  Discard(yes_);
  Discard(no_);
}

// The header band, the body stretched from one row of the picture, the
// footer band, and the caption over the header.
void ThemeBox::ComposeBackground() {
  const Metrics& m = Layout();
  const Bitmap picture = LoadProgramPicture("Images/background/dialog.png");
  if (!picture.IsOk()) return;
  Canvas* canvas = Canvas::CreateInstance(m.box, &HLV_MODULE);
  Canvas* source = Canvas::CreateInstance(picture.GetSize(), &HLV_MODULE);
  if (canvas && source) {
    source->SetBitmap(picture);
    // At scale 1, top is 75 + 8 = 83 and middle 179 - 16 = 163, so the body ends at 246, which is
    // also footerTo. The footer's 104 rows then fill the box to 350. In the picture the footer
    // starts at 83 + (82 - 16) = 149.
    const int top = m.header + m.border / 2;
    const int middle = m.body - m.border;
    const int footerFrom = top + (m.pictureBody - m.border);
    const int footer = m.footer + m.border / 2;
    canvas->Fill(picture, Point{0, 0}, Rect{0, 0, m.box.width, top}, 255);
    // Repeats the single row at top over the whole middle, so the body can have a different height
    // from the picture's.
    canvas->StretchFill(source, Rect{0, top, m.box.width, middle}, Rect{0, top, m.box.width, 1});
    const int footerTo = m.header + m.body - m.border / 2;
    // The offset moves picture row footerFrom to box row footerTo, at scale 1 from 149 to 246,
    // down by 97.
    canvas->Fill(picture, Point{0, footerTo - footerFrom}, Rect{0, footerFrom, m.box.width, footer}, 255);

    for (Font* font : {canvas->GetFont(), canvas->GetFallbackFont()})
      if (font) font->SetPointSize(m.captionSize);
    const wchar_t* caption = L"Theme";
    Size extent{0, 0};
    if (Succeeded(canvas->GetTextExtent(caption, m.box.width, CAPTION_FLAGS, extent))) {
      const Point at{m.box.width / 2 - extent.width / 2, m.header / 2 + 2 - extent.height / 2};
      canvas->SetForegroundColor(CAPTION_OUTLINE);
      // Draws 25 very faint copies, up to two pixels off each way; where they overlap they add up
      // to a soft edge. The caption itself has to come last to lie on top.
      for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
          canvas->Draw(caption, Rect{at.x + dx, at.y + dy, extent.width, extent.height}, CAPTION_FLAGS, 255);
      canvas->SetForegroundColor(CAPTION_COLOR);
      canvas->Draw(caption, Rect{at.x, at.y, extent.width, extent.height}, CAPTION_FLAGS, 255);
    }
    SetBackground(canvas->GetBitmap());
  }
  // Either canvas may have failed to be created, so each is released on its own.
  if (source) source->Release();
  if (canvas) canvas->Release();
}

void ThemeBox::MakeControls() {
  const Metrics& m = Layout();
  View* view = GetView();
  // The text and the image share one rectangle; ShowText and ShowPreview hide the one before
  // showing the other.
  text_ = TextCtrl::CreateInstance(view, m.preview, L"", PREVIEW_ALIGN, false, -1, &HLV_MODULE);
  if (text_) {
    text_->SetTextColor(PREVIEW_COLOR);
    text_->SetTextEffect(TEXTFX::OUTLINE, PREVIEW_EFFECT);
  }
  image_ = ImageCtrl::CreateInstance(view, m.preview, Bitmap(), -1, &HLV_MODULE);
  // The id given to each button is the one that OnCommand switches on.
  previous_ = ImageButton::CreateInstance(view, m.previous, L"Previous Button", PREVIOUS, &HLV_MODULE);
  next_ = ImageButton::CreateInstance(view, m.next, L"Next Button", NEXT, &HLV_MODULE);
  yes_ = ImageButton::CreateInstance(view, m.yes, L"Yes Button", YES, &HLV_MODULE);
  no_ = ImageButton::CreateInstance(view, m.no, L"No Button", NO, &HLV_MODULE);
  if (previous_) previous_->SetIcon(Icon("prev_normal.png"), Icon("prev_hover.png"), Icon("prev_press.png"));
  if (next_) next_->SetIcon(Icon("next_normal.png"), Icon("next_hover.png"), Icon("next_press.png"));
  if (yes_) {
    if (themes_.empty()) {
      const Bitmap disabled = Icon("ok_disable.png");
      // The same picture for all three states, so that the button doesn't react to the mouse when
      // there is nothing to choose.
      yes_->SetIcon(disabled, disabled, disabled);
    } else {
      const Bitmap hover = Icon("ok_hover.png");
      yes_->SetIcon(Icon("ok_normal.png"), hover, hover);
    }
  }
  if (no_) {
    const Bitmap hover = Icon("cancel_hover.png");
    no_->SetIcon(Icon("cancel_normal.png"), hover, hover);
  }
}

ImageButton* ThemeBox::GetButton(BUTTON id) const {
  switch (id) {
    case PREVIOUS: return previous_;
    case NEXT: return next_;
    case YES: return yes_;
    case NO: return no_;
  }
  return nullptr;
}

// Previous is off at the first theme and Next at the last. With three themes, selection 0 enables
// only Next, 1 both and 2 only Previous; with none, all but No are off.
void ThemeBox::UpdateButtons() {
  const bool any = !themes_.empty();
  EnableButton(yes_, any, false);
  EnableButton(previous_, any && selection_ > 0, true);
  EnableButton(next_, any && selection_ + 1 < themes_.size(), true);
}

// Hides everything without animation, so that no control shows while the box is still opening.
void ThemeBox::OnShow() {
  UpdateButtons();
  if (text_) text_->Hide(false);
  if (image_) image_->Hide(false);
  for (ImageButton* button : {previous_, next_, yes_, no_}) ShowButton(button, false);
}

void ThemeBox::ShowText(const wxString& text, bool animate) {
  if (image_) image_->Hide(animate);
  if (!text_) return;
  text_->SetText(text.wc_str(), animate);
  text_->Show(animate);
}

void ThemeBox::ShowPreview(const ThemeEntry& entry, bool animate) {
  const Bitmap preview = PreviewOf(entry);
  if (!preview.IsOk()) return ShowText(_("<Preview Not Available>"), animate);
  if (text_) text_->Hide(animate);
  if (!image_) return;
  image_->SetImage(preview, animate);
  image_->Show(animate);
}

void ThemeBox::OnExpand() {
  if (themes_.empty())
    ShowText(_("<No Themes Available>"), true);
  else
    ShowPreview(themes_[0], true);
  for (ImageButton* button : {previous_, next_, yes_, no_}) ShowButton(button, true);
}

bool ThemeBox::Select(unsigned n) {
  // Refused before anything is touched, so a bad index leaves the preview, the selection and the
  // buttons as they were.
  if (n >= themes_.size()) return false;
  ShowPreview(themes_[n], true);
  selection_ = n;
  UpdateButtons();
  return true;
}

HLVRESULT ThemeBox::OnCommand(int id) {
  switch (id) {
    case PREVIOUS:
      // At selection 0 the subtraction wraps to the largest unsigned value, which Select refuses
      // as out of range.
      return Select(selection_ - 1) ? S_OK : E_FAIL;
    case NEXT:
      return Select(selection_ + 1) ? S_OK : E_FAIL;
    case YES:
    case NO:
      return DismissMessage(id) ? S_OK : E_FAIL;
    default:
      return 1;
  }
}

// On failure neither output is written. On success selected is filled whichever button closed the
// box, so the caller has to look at result before using it.
HLVRESULT RunThemeChooser(int& result, UID& selected) {
  auto* box = new (std::nothrow) ThemeBox(nullptr);
  if (!box) return E_FAIL;
  Window* window = box->GetWindow();
  if (!window) {
    box->Release();
    return E_FAIL;
  }
  // The box gives up its window when it closes; the modal loop keeps it.
  window->AddRef();
  result = window->ShowModal();
  window->Release();
  const wxVector<ThemeEntry>& themes = box->GetThemes();
  // Copied out while the box still exists, since themes refers to its list. An empty list gives
  // HLV_ID_NULL, and a user who never paged gets the first theme.
  selected = box->GetSelection() < themes.size() ? themes[box->GetSelection()].objectId : HLV_ID_NULL;
  box->Release();
  return S_OK;
}

}  // namespace UI
}  // namespace Helvar
