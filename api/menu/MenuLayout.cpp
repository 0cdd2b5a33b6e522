/*
 * Places a menu's items as an endless vertical column, scrolls one of them to the centre, top or
 * bottom, and finds the item under a point. LayoutMenu wraps the scroll position and records
 * virtualHeight_, which FocusItem relies on, so a layout has to come before a focus. FocusItem
 * lays the column out at the starting position and leaves the rest of the way to the animator.
 */
#include <algorithm>
#include <cstdlib>

#include "helvar/api/ItemBase.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/View.h"
#include "menu/MenuScrollAnimate.h"

namespace Helvar {
namespace UI {
namespace {

constexpr std::uint32_t kFocusDuration = 250;

int HeightOf(const ItemBase& item) {
  Size size{0, 0};
  if (View* view = item.GetView()) view->GetSize(size);
  return size.height;
}

}  // namespace

void MenuBase::LayoutMenu(Point& position) {
  if (items_.empty()) {
    position = Point{0, 0};
    virtualHeight_ = 0;
    itemPitch_ = 0;
    return;
  }
  const int spacing = margin_.height;
  if (virtualHeight_ != 0) {
    // Wraps by the height the previous layout found. The remainder keeps the sign of y: with a
    // height of 300 and a spacing of 10, 350 becomes 50 and -50 becomes 260.
    const int remainder = position.y % virtualHeight_;
    position.y = position.y < 0 ? spacing + virtualHeight_ + remainder : remainder;
  }
  const std::size_t count = items_.size();
  // Measure first: a column that fits is placed once, centred.
  bool overflows = false;
  int scrolledPast = 0;  // the largest item offset not beyond the scroll position
  int y = position.y;
  for (ItemBase* item : items_) {
    const int offset = y - position.y;
    if (offset > menuSize_.height) overflows = true;
    if (offset <= position.y && offset > scrolledPast) scrolledPast = offset;
    y += HeightOf(*item) + spacing;
  }
  virtualHeight_ = (y - spacing) - position.y;
  itemPitch_ = virtualHeight_ / static_cast<int>(count);

  if (overflows) {
    y = position.y;
    for (ItemBase* item : items_) {
      if (View* view = item->GetView()) view->SetPosition(Point{position.x, y});
      y += HeightOf(*item) + spacing;
    }
    // An endless column: the last items fill the room above the first.
    int top = position.y;
    for (std::size_t i = count; i-- > 0;) {
      View* view = items_[i]->GetView();
      if (!view) continue;
      Rect rect;
      view->GetRect(rect);
      // Ends at an item that already shows or when the room is used up. With the first item at
      // 120, a spacing of 10 and items 50 high, two move, to 60 and 0.
      if (rect.y < menuSize_.height || top - spacing <= 0) break;
      top -= spacing + rect.height;
      view->SetPosition(Point{position.x, top});
    }
    return;
  }
  // A short column stays centred and rotates by whole items.
  const int top = (menuSize_.height - virtualHeight_) / 2 + alignOffset_;
  const int bottom = top + virtualHeight_;
  bool wrapped = false;
  y = top + scrolledPast;
  for (ItemBase* item : items_) {
    const int height = HeightOf(*item);
    // The item that would pass the bottom, and those after it, go on from
    // the top.
    if (!wrapped && y + height > bottom) {
      y = top;
      wrapped = true;
    }
    if (View* view = item->GetView()) view->SetPosition(Point{position.x, y});
    y += height + spacing;
  }
}

bool MenuBase::FocusItem(ItemBase* item, FOCUS_ALIGN align) {
  if (!menuView_ || !scrollAnimation_ || !animator_) return false;
  const unsigned index = item ? GetItemIndex(item) : NO_INDEX;
  if (item && index == NO_INDEX) return false;
  animator_->End();
  alignOffset_ = 0;
  Point start;
  menuView_->GetScrollPosition(start);
  Point laid = start;
  if (!item) {
    LayoutMenu(laid);
    return true;
  }
  const int spacing = margin_.height;
  int offset = 0;
  for (unsigned i = 0; i < index; ++i) offset += HeightOf(*items_[i]) + spacing;
  const int height = HeightOf(*item);
  const int shown = std::min(virtualHeight_, menuSize_.height);
  const int period = virtualHeight_ + spacing;
  int y = 0;
  switch (align) {
    case FOCUS_CENTER:
      y = -offset + (shown - height) / 2;
      if (y < 0) y += period;
      // The animation takes the shorter way round the column.
      if (y > start.y && (start.y + period - y) <= (y - start.y)) {
        start.y += period;
      } else if (y <= start.y && (y - start.y + period) < (start.y - y)) {
        start.y -= period;
      }
      if (spacing + height != 0) alignOffset_ = std::abs((menuSize_.height - virtualHeight_) / 2) % (spacing + height);
      break;
    case FOCUS_TOP:
      y = -offset;
      if (y < 0) y += period;
      // Steers the target below the start in value, so the items move up; FOCUS_BOTTOM steers the
      // other way.
      if (start.y < y) y -= period;
      break;
    case FOCUS_BOTTOM:
      y = -offset + shown - height;
      if (y < start.y) y += period;
      break;
    default:
      return false;
  }
  laid = start;
  // Works on a copy because LayoutMenu wraps what it is given, while the animation needs the start
  // as shifted above.
  LayoutMenu(laid);
  AnimateScroll(start, Point{start.x, y}, kFocusDuration);
  return true;
}

void MenuBase::AnimateScroll(const Point& from, const Point& target, std::uint32_t duration) {
  if (!animator_ || !scrollAnimation_) return;
  scrollAnimation_->duration = duration;
  scrollAnimation_->start = from;
  scrollAnimation_->end = target;
  animator_->Start();
}

MenuBase::HIT_TYPE MenuBase::DoHitTest(const Point& point, unsigned& index) const {
  const int spacing = margin_.height;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    View* view = items_[i]->GetView();
    if (!view) continue;
    Rect rect;
    view->GetRect(rect);
    // The gap below an item counts as part of it. For an item at 100, 40 high with a spacing of
    // 10, 100 to 109 is before, 110 to 130 on it and 131 to 150 after.
    if (point.y < rect.y || point.y > rect.y + rect.height + spacing) continue;
    index = static_cast<unsigned>(i);
    const int quarter = rect.height / 4;
    if (point.y < rect.y + quarter) return HIT_BEFORE;
    if (point.y > rect.y + rect.height - quarter) return HIT_AFTER;
    return HIT_ITEM;
  }
  return HIT_NONE;
}

}  // namespace UI
}  // namespace Helvar
