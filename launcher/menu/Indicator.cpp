/*
 * Shows a bar next to a given rectangle and animates its height, position and opacity. The window
 * keeps the picture's full height; only height_ changes, and painting cuts a bar of that height
 * out of the picture. Request ends the running steps, adds those it needs and starts the animator.
 * Discard adds a shrinking and a fading step, and OnAnimatorStop hides the window once they are
 * over, with discarded_ telling that stop from others.
 */
#include "launcher/menu/Indicator.h"

#include <algorithm>

#include "helvar/Log.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/CompanionMetrics.h"
#include "launcher/menu/ThemeStep.h"
#include "launcher/theme/Theme.h"

namespace zaq {

using Helvar::UI::Point;
using Helvar::UI::Rect;

namespace {

constexpr std::uint32_t kMoveMs = 200;
constexpr std::uint32_t kFadeInMs = 250;
constexpr std::uint32_t kFadeOutMs = 200;

Helvar::UI::Bitmap Picture() {
  const Theme* theme = CurrentTheme();
  return theme ? theme->GetImage(Image::Indicator) : Helvar::UI::Bitmap();
}

Helvar::UI::Size WindowSize(const Helvar::UI::Bitmap& picture) {
  return picture.IsOk() ? picture.GetSize() : g_companion.indicatorWindow;
}

}  // namespace

// The picture is fetched twice because the base needs the window's size before image_ exists.
Indicator::Indicator(Helvar::UI::Window* parent)
    : Companion(parent, WindowSize(Picture()), L"Indicator", L"Indicator Content View", kOrderZ),
      image_(Picture()),
      height_(g_companion.indicatorMinHeight) {}

Indicator::~Indicator() {
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"Indicator", L"Indicator");
}

int Indicator::PictureHeight() const {
  return image_.IsOk() ? image_.GetHeight() : g_companion.indicatorWindow.height;
}

void Indicator::SetHeight(int height) {
  height_ = height;
  if (window_) window_->Invalidate();
}

void Indicator::Stretch(int to) {
  ThemeStep::Play(*animator_, ThemeStep::Create(ThemeStep::kSize, kMoveMs, 0, ThemeStep::Curve::kEaseOutInt,
                                                static_cast<float>(height_), static_cast<float>(to),
                                                [this](float value, float) { SetHeight(static_cast<int>(value)); }));
}

bool Indicator::Request(const Rect& rect) {
  if (!window_ || !animator_) return false;
  const int full = PictureHeight();
  // The bar follows the rectangle between a minimum and the picture's height. With 230 and 70 as
  // these limits, a rectangle 300 high gives 230, one of 120 gives 120 and one of 40 gives 70.
  const int height = full < rect.height ? full : std::max(rect.height, g_companion.indicatorMinHeight);
  // Comes before the comparison with height_, which a running stretch would still be changing.
  EndSteps();
  const bool stretches = height != height_;
  if (stretches) Stretch(height);
  // Centres the full-height window on the rectangle: for y 100, height 120 and a picture of 230,
  // the top is 100 - 55 = 45, and both middles lie at 160.
  const Point target{rect.x + g_companion.indicatorOffsetX, rect.y + (rect.height - full) / 2};
  if (window_->IsShown()) {
    Point old;
    window_->GetPosition(old);
    if (old.x != target.x || old.y != target.y) {
      // The window moves to its target at once, and the translation makes it seem to start from
      // the old place: from y 45 to 145 it begins at -100 and runs to 0. A change in x is not
      // animated.
      const float from = static_cast<float>(old.y - target.y);
      window_->SetPosition(target);
      window_->SetTranslateY(from);
      ThemeStep::Play(*animator_, ThemeStep::Create(ThemeStep::kTranslateY, kMoveMs, 0, ThemeStep::Curve::kEaseOut,
                                                    from, 0.0f, [this](float value, float) {
                                                      if (window_) window_->SetTranslateY(value);
                                                    }));
    } else if (!stretches) {
      // No step was added, so there is nothing to start.
      return true;
    }
  } else {
    Fade(kFadeInMs, 0, 255);
    window_->SetPosition(target);
    window_->SetTranslateY(0.0f);
    // Set before Show, so the window does not flash up opaque ahead of the fade.
    window_->SetAlpha(0);
    window_->Show(true);
  }
  animator_->Start();
  return true;
}

// True says only that a window exists; a hidden bar or one already fading is left as it is.
bool Indicator::Discard() {
  if (!window_) return false;
  if (!discarded_ && window_->IsShown() && animator_) {
    EndSteps();
    Stretch(g_companion.indicatorMinHeight);
    Fade(kFadeOutMs, 255, 0);
    // Set after EndSteps, so that a stop reported for the old steps is not taken for the end of
    // this fade.
    discarded_ = true;
    animator_->Start();
  }
  return true;
}

void Indicator::OnAnimatorStop(bool) {
  if (!discarded_) return;
  if (window_) window_->Show(false);
  discarded_ = false;
}

HLVRESULT Indicator::HandleEvent(Helvar::Event& event) {
  // The size test guards the cast, as a smaller event would be read past its end.
  if (event.type == Helvar::UI::VIEW_EVENT::PAINT && event.size >= sizeof(Helvar::UI::PaintEvent)) {
    auto& paint = static_cast<Helvar::UI::PaintEvent&>(event);
    if (Helvar::UI::Canvas* canvas = paint.GetCanvas()) {
      canvas->Clear();
      // A bar of the current height cut from the picture's two ends around
      // its fixed middle slice, centred in the window.
      const int full = image_.GetHeight();
      const int width = image_.GetWidth();
      const int h = height_;
      const int middle = g_companion.indicatorMiddle;
      // Each point shifts its slice of the picture. For a picture of 230, height 120 and middle
      // 26, end is 47: the top slice lands on rows 55 to 101, the middle stays on 102 to 127, and
      // rows 182 to 229 move up by 54 to 128 to 175, so the slices meet without a gap.
      const int end = (h - middle) / 2;
      canvas->Fill(image_, Point{0, (full - h) / 2}, Rect{0, 0, width, end}, 255);
      canvas->Fill(image_, Point{0, 0}, Rect{0, (full - middle) / 2, width, middle}, 255);
      canvas->Fill(image_, Point{0, 1 - (full - h) / 2}, Rect{0, full - end - 1, width, end + 1}, 255);
      paint.erase = false;
    }
  }
  return PassOn(event);
}

}  // namespace zaq
