/*
 * Runs the launcher's information panel as a small state machine driven by its animator. Show
 * reads the item's XML, fills the controls, adds resize and fade steps, records the phase in
 * state_ and starts the animator; OnAnimatorStop then reads state_ to reveal controls, start a
 * second phase or hide the window. The resize steps change only size_, the drawn size, and
 * HandleEvent paints the panel picture to match it. So state_ has to be set before the animator
 * starts, and steps have to be added before that too.
 */
#include "launcher/menu/InfoPanel.h"

#include <wx/xml/xml.h>

#include "helvar/Log.h"
#include "helvar/SoundManager.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/ImageCtrl.h"
#include "helvar/ui/TextCtrl.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/CompanionMetrics.h"
#include "launcher/menu/ThemeStep.h"
#include "launcher/theme/Theme.h"

namespace zaq {

using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::Size;
using Curve = ThemeStep::Curve;

namespace {

// On opening, the resize and the fade start together, so the panel reaches its small size 100 ms
// before it is fully opaque.
constexpr std::uint32_t kOpenMs = 400;
constexpr std::uint32_t kFadeInMs = 500;
constexpr std::uint32_t kResizeMs = 250;
constexpr std::uint32_t kFadeOutMs = 250;
constexpr Helvar::UI::Color kTextColor(0xAA333333u);
constexpr Helvar::UI::Color kOutlineColor(0x09333333u);

// Looks at direct children only and skips text and comment nodes; null when no element has that
// name.
wxXmlNode* FirstChild(wxXmlNode* node, const wxString& name) {
  for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) return child;
  return nullptr;
}

void Style(Helvar::UI::TextCtrl* text) {
  if (!text) return;
  text->SetTextColor(kTextColor);
  text->SetTextEffect(Helvar::UI::TEXTFX::OUTLINE, kOutlineColor);
}

}  // namespace

// Without a current theme both bitmaps stay empty and the panel is still built.
InfoPanel::InfoPanel(Helvar::UI::Window* parent)
    : Companion(parent, g_companion.panelWindow, L"Information Panel", L"Information Panel Content View", kOrderZ),
      size_(g_companion.panelStart) {
  if (const Theme* theme = CurrentTheme()) {
    panel_ = theme->GetImage(Image::Panel);
    defaultPicture_ = theme->GetImage(Image::DefaultNormal);
  }
  title_ = Helvar::UI::TextCtrl::CreateInstance(view_, g_companion.panelTitle, L"", 1, false, -1, &HLV_MODULE);
  description_ =
      Helvar::UI::TextCtrl::CreateInstance(view_, g_companion.panelDescription, L"", 0, true, -1, &HLV_MODULE);
  picture_ = Helvar::UI::ImageCtrl::CreateInstance(view_, g_companion.panelPicture, Helvar::UI::Bitmap(), -1,
                                                   &HLV_MODULE);
  Style(title_);
  Style(description_);
}

InfoPanel::~InfoPanel() {
  // The qualified call runs this class's Destroy while its control pointers still exist; a base
  // destructor could no longer reach this override.
  InfoPanel::Destroy();
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"InfoPanel", L"InfoPanel");
}

void InfoPanel::Destroy() {
  for (Helvar::UI::TextCtrl** text : {&title_, &description_}) {
    // Each pointer is cleared after use, so an explicit Destroy followed by the destructor does
    // not touch a control twice.
    if (*text) (*text)->Destroy();
    *text = nullptr;
  }
  if (picture_) picture_->Destroy();
  picture_ = nullptr;
  Companion::Destroy();
}

// The window itself is not resized here; the new size takes effect when the repaint reads size_.
void InfoPanel::SetCurrentSize(int width, int height) {
  size_ = Size{width, height};
  if (window_) window_->Invalidate();
}

// Starts from the current size_, so a resize that interrupts another goes on from the size reached
// so far. It dereferences animator_ unchecked and does not start it: callers test the pointer
// first, then set state_ and call Start.
void InfoPanel::Resize(const Size& to, std::uint32_t durationMs) {
  ThemeStep::Play(*animator_, ThemeStep::Create2(ThemeStep::kSize, durationMs, Curve::kEaseOutInt,
                                                 static_cast<float>(size_.width), static_cast<float>(to.width),
                                                 static_cast<float>(size_.height), static_cast<float>(to.height),
                                                 [this](float width, float height) {
                                                   // The cast drops the fraction, so a step at 99.7
                                                   // draws 99 pixels.
                                                   SetCurrentSize(static_cast<int>(width), static_cast<int>(height));
                                                 }));
}

// A panel that is already on screen is updated in place and `point` is ignored; a hidden one is
// placed at `point` and opened from its start size.
bool InfoPanel::Show(const wxString& name, wxXmlNode* panel, const Point& point) {
  if (!animator_ || !window_) return false;
  EndSteps();
  wxString text;
  Helvar::UI::Bitmap picture = defaultPicture_;
  // A null node, or one with another name, leaves the text empty and the default picture in place.
  if (panel && panel->GetName() == "panel") {
    if (wxXmlNode* description = FirstChild(panel, "descrip")) text = description->GetNodeContent();
    wxXmlNode* image = FirstChild(panel, "image");
    if (Theme* theme = CurrentTheme(); image && theme && !image->GetNodeContent().empty())
      theme->LoadBitmap(image->GetNodeContent(),
                        Size{g_companion.panelPicture.width, g_companion.panelPicture.height}, picture);
  }
  if (window_->IsShown()) {
    if (title_) title_->SetText(name.wc_str(), true);
    if (picture_) picture_->SetImage(picture, true);
    // Without a description the panel shrinks only if it is taller than the small size; at that
    // size or below, just the contents change.
    if (text.empty()) {
      if (description_) description_->SetText(L"", true);
      if (size_.height > g_companion.panelSmall.height) {
        Resize(g_companion.panelSmall, kResizeMs);
        state_ = SHRINKING;
        animator_->Start();
      }
    } else if (size_.height < g_companion.panelLarge.height) {
      // The description is filled but kept hidden while the panel grows, so text does not lie
      // outside the drawn area; OnAnimatorStop shows it.
      if (description_) {
        description_->Hide(false);
        description_->SetText(text.wc_str(), false);
      }
      Resize(g_companion.panelLarge, kResizeMs);
      state_ = GROWING;
      animator_->Start();
    } else if (description_) {
      // At the large height there is room already, so the text changes without a resize.
      description_->SetText(text.wc_str(), true);
    }
    return true;
  }
  // The controls are filled while hidden and appear in OnAnimatorStop, once the panel has finished
  // opening.
  if (title_) {
    title_->Hide(false);
    title_->SetText(name.wc_str(), false);
  }
  if (picture_) {
    picture_->Hide(false);
    picture_->SetImage(picture, false);
  }
  if (description_) {
    description_->Hide(false);
    description_->SetText(text.wc_str(), false);
  }
  // Resize takes size_ as its starting point, so the reset has to come first.
  size_ = g_companion.panelStart;
  Resize(g_companion.panelSmall, kOpenMs);
  Fade(kFadeInMs, 0, 255);
  window_->SetPosition(Point{point.x + g_companion.panelOffset.x, point.y + g_companion.panelOffset.y});
  // Alpha is zero before the window is shown, otherwise it could flash at full strength before the
  // first fade step.
  window_->SetAlpha(0);
  window_->Show(true);
  state_ = OPENING;
  animator_->Start();
  if (Helvar::SoundManager* sounds = Helvar::SoundManager::GetInstance()) sounds->Play(Helvar::SOUND::PanelPopup);
  return true;
}

// Returns true at once if the panel is already closing or hidden, so repeated calls do not restart
// the fade. The window stays shown until OnAnimatorStop ends the CLOSING phase.
bool InfoPanel::Hide() {
  if (!window_) return false;
  if (state_ == CLOSING || !window_->IsShown()) return true;
  if (!animator_) return false;
  EndSteps();
  Fade(kFadeOutMs, 255, 0);
  state_ = CLOSING;
  animator_->Start();
  return true;
}

void InfoPanel::OnAnimatorStop(bool) {
  switch (state_) {
    case OPENING:
      if (title_) title_->Show(true);
      if (picture_) picture_->Show(true);
      // The text stored by Show decides whether a second phase follows: with a description,
      // opening leads on to growing, and the early return keeps state_ at GROWING instead of IDLE.
      if (description_ && !description_->GetText().empty() && animator_) {
        animator_->ClearAnimate();
        // Sets the exact small size as the start of the growth, whatever size the last opening
        // step left.
        size_ = g_companion.panelSmall;
        Resize(g_companion.panelLarge, kResizeMs);
        state_ = GROWING;
        animator_->Start();
        return;
      }
      break;
    case SHRINKING:
      if (description_) description_->Hide(false);
      break;
    case GROWING:
      if (description_) description_->Show(true);
      break;
    case CLOSING:
      if (window_) window_->Show(false);
      break;
    case IDLE:
      break;
  }
  state_ = IDLE;
}

HLVRESULT InfoPanel::HandleEvent(Helvar::Event& event) {
  // The size test makes sure the event is large enough to be a PaintEvent before the cast.
  if (event.type == Helvar::UI::VIEW_EVENT::PAINT && event.size >= sizeof(Helvar::UI::PaintEvent)) {
    auto& paint = static_cast<Helvar::UI::PaintEvent&>(event);
    if (Helvar::UI::Canvas* canvas = paint.GetCanvas()) {
      Rect saved;
      canvas->GetClip(saved);
      canvas->SetBackgroundColor(0);
      canvas->Fill(paint.rect, 255);
      canvas->Clip(paint.rect);
      const CompanionMetrics& m = g_companion;
      const int w = size_.width;
      const int h = size_.height;
      // Above the small height the body and the bottom edge are drawn separately. The edge's
      // picture offset is h minus the large height: -10 when 10 pixels short, 0 at full height.
      if (h > m.panelSmall.height) {
        canvas->Fill(panel_, Point{0, 0}, Rect{0, 0, w, h - m.panelEdge}, 255);
        canvas->Fill(panel_, Point{0, h - m.panelLarge.height}, Rect{0, m.panelEdgeRow, w, m.panelEdge}, 255);
      } else {
        // Opening from the small area's bottom-right corner.
        const int x = m.panelSmall.width - w;
        // Keeps the right and bottom sides fixed while w and h grow. With a small width of 200 and
        // w at 50, x is 150 and the right side stays at 200; the body ends panelEdge above the
        // small height.
        canvas->Fill(panel_, Point{0, 0}, Rect{x, m.panelSmall.height - h, w, h - m.panelEdge}, 255);
        canvas->Fill(panel_, Point{0, -m.panelSmallShift}, Rect{x, m.panelEdgeRow, w, m.panelEdge}, 255);
      }
      // Puts back the clip saved above, so that handlers reached through PassOn do not inherit
      // this one.
      canvas->SetClip(saved);
      paint.erase = false;
    }
  }
  return PassOn(event);
}

}  // namespace zaq
