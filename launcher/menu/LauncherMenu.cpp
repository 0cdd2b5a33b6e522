/*
 * Runs the launcher's column of items: it pops up and dismisses the window with animated steps,
 * follows selection and editing, and paints the column's mask and drag highlight. Create builds
 * and loads the menu; Popup and Dismiss add their steps, set state_ and start the animator, and
 * OnAnimatorStop finishes whichever phase state_ names. Selecting an item dims the others and
 * scrolls it to the top, which is the place the submenu and information panel are aligned with.
 * The indicator, panel and edit menu are created on first use and taken down in Destroy before the
 * window they depend on.
 */
#include "launcher/menu/LauncherMenu.h"
#include "launcher/menu/HeldObjects.h"

#include <wx/translation.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>

#include "helvar/Log.h"
#include "helvar/api/HostServices.h"
#include "helvar/api/IconLoader.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/EditMenu.h"
#include "launcher/menu/Indicator.h"
#include "launcher/menu/InfoPanel.h"
#include "launcher/menu/LauncherItem.h"
#include "launcher/menu/ThemeStep.h"
#include "launcher/theme/LayoutMetrics.h"
#include "launcher/theme/Scaled.h"
#include "launcher/theme/Theme.h"

namespace zaq {

using Helvar::UI::ItemBase;
using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::Size;
using Helvar::UI::View;
using Curve = ThemeStep::Curve;

namespace {

// The column's sizes at the display's scale, computed at load.
struct MenuMetrics {
  // Window and menu have the same size, so the column fills its window; the margin is added when
  // menus are placed beside an item.
  Size window;
  Rect menu;
  Size margin;
};
const MenuMetrics g_menu = {ScaledSize(64, 414), ScaledRect(0, 0, 64, 414), ScaledSize(10, 6)};

constexpr std::uint32_t kDropInMs = 200;
constexpr std::uint32_t kDropInStepMs = 100;
constexpr unsigned kDropInItems = 5;
constexpr std::uint32_t kFadeInMs = 600;
constexpr std::uint32_t kDismissMs = 400;
// 136 of 255 leaves the unselected items at about 53 percent.
constexpr std::uint8_t kDimmedAlpha = 136;
constexpr Helvar::UI::Color kDragHighlight(0x03FFFFFFu);

}  // namespace

// Null when memory, the window, the animator or the layout fails; a partly built menu is torn down
// through Destroy first.
LauncherMenu* LauncherMenu::Create(wxXmlNode* menu) {
  auto* launcher = new (std::nothrow) LauncherMenu;
  if (!launcher) return nullptr;
  if (!launcher->GetWindow() || !launcher->animator_ || !launcher->Load(menu)) {
    launcher->Destroy();
    return nullptr;
  }
  // The hint goes to the layout's first item, not to the built-in one.
  if (ItemBase* first = launcher->GetItem(0))
    first->SetToolTip(wxGetTranslation("- Click to expand menu,\nlong press or right click to edit current item.")
                          .wc_str());
  // Without a theme the menu still works, but has no masks, no insert mark and no settings item.
  if (const Theme* theme = CurrentTheme()) {
    launcher->mask_ = theme->GetImage(Image::BtnMask);
    launcher->maskEx_ = theme->GetImage(Image::BtnMaskEx);
    launcher->SetDragDropIndicator(theme->GetImage(Image::Insert), Point{0, 0});
    launcher->AddSettingsItem();
  }
  return launcher;
}

LauncherMenu::LauncherMenu() : MenuBase(nullptr, g_menu.window, g_menu.menu, g_menu.margin, L"Launcher Menu") {
  animator_ = Helvar::UI::Animator::CreateInstance(this, &HLV_MODULE);
  if (View* view = GetMenuView()) {
    // The open vertical range leaves room to scroll even the last item to the top when it is
    // selected.
    view->SetScrollRange(Size{0, INT_MAX});
    view->SetEventHandler(static_cast<Helvar::IEventHandler*>(this));
  }
  if (Helvar::UI::Window* window = GetWindow()) window->SetMessageHandler(this);
}

LauncherMenu::~LauncherMenu() {
  DestroyCompanions();
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"LauncherMenu", L"LauncherMenu");
}

// Needs a current theme, as the pointer is used unchecked below; Create calls this inside its own
// theme test.
void LauncherMenu::AddSettingsItem() {
  const Theme* theme = CurrentTheme();
  LauncherItem* item = LauncherItem::Make(this);
  if (!item) return;
  if (!LoadItem(item)) {
    item->Destroy();
    return;
  }
  // Type, name and icons are set once LoadItem has succeeded, since there is no layout element to
  // take them from. LauncherItem::OnSelect uses this type to show a panel without a panel node.
  item->SetType(kSettingsType);
  item->SetName("Settings");
  item->SetIcon(theme->GetImage(Image::SettingNormal), theme->GetImage(Image::SettingHover),
                theme->GetImage(Image::SettingHover));
}

HLVRESULT LauncherMenu::QueryInterface(const Helvar::UID& iid, void** out) {
  if (out && iid == HLV_ID_IAnimateListener) {
    *out = static_cast<Helvar::UI::IAnimateListener*>(this);
    // A pointer handed out by QueryInterface carries a reference that the caller must release.
    AddRef();
    return Helvar::S_OK;
  }
  return MenuBase::QueryInterface(iid, out);
}

void LauncherMenu::DestroyCompanions() {
  DestroyAndRelease(indicator_);
  DestroyAndRelease(panel_);
}

HLVRESULT LauncherMenu::Destroy() {
  // The animator and the companions hold this menu or live in its window.
  DestroyHeld(animator_);
  DestroyHeld(editMenu_);
  DestroyCompanions();
  return MenuBase::Destroy();
}

// Adds a staggered slide per item and a fade of the whole window, then shows the window fully
// transparent and starts the animator. False without a window or animator.
bool LauncherMenu::Popup(Helvar::UI::Window* parent, const Point& point) {
  Helvar::UI::Window* window = GetWindow();
  if (!window || !animator_) return false;
  Point origin{0, 0};
  // The slides below are computed from the items' rectangles, so layout has to be done first.
  LayoutMenu(origin);
  if (View* view = GetMenuView()) view->SetScrollPosition(Point{0, 0});
  // Steps of an earlier pop-up or dismissal are ended and cleared, so they do not mix with the new
  // ones.
  animator_->End();
  animator_->ClearAnimate();
  // The last of the first few items arrives first; the rest are there at
  // once.
  int delay = static_cast<int>(std::min(GetItemCount(), kDropInItems) * kDropInStepMs);
  // With three items the delays are 300, 200 and 100 ms. With eight they start at 500: items 0 to
  // 5 get 500 down to 0 ms, and items 6 and 7 see a negative delay and do not slide.
  for (unsigned i = 0; i < GetItemCount(); ++i) {
    View* view = GetItem(i)->GetView();
    if (!view) continue;
    if (delay < 0) {
      // A previous Dismiss may have left the item moved far up, so its offset has to be reset even
      // without a slide.
      view->SetTranslateY(0.0f);
      continue;
    }
    Rect rect;
    view->GetRect(rect);
    // Moves the item just out of sight: at y 70 with height 64 the offset is -134, which puts its
    // bottom edge at 0.
    const float above = static_cast<float>(-(rect.y + rect.height));
    view->SetTranslateY(above);
    ThemeStep::SlideView(*animator_, view, ThemeStep::kTranslateY, kDropInMs, static_cast<std::uint32_t>(delay), Curve::kEaseOut, above, 0.0f);
    delay -= static_cast<int>(kDropInStepMs);
  }
  // The fade ends at 600 ms, but with five or more items the last slide ends at 700 (500 delay
  // plus 200), so POPPING_UP outlasts the fade.
  ThemeStep::FadeWindow(*animator_, window, kFadeInMs, 0, 255);
  window->SetParent(parent);
  window->SetPosition(point);
  // Transparent before it is shown, so the window does not flash before the fade begins.
  window->SetAlpha(0);
  window->Show(true);
  state_ = POPPING_UP;
  animator_->Start();
  return true;
}

bool LauncherMenu::Dismiss() {
  Helvar::UI::Window* window = GetWindow();
  if (!window || !animator_) return false;
  animator_->ClearAnimate();
  // Twice the menu height upwards, -828 for a height of 414, carries items in the visible column
  // well past its top.
  const float away = static_cast<float>(-2 * GetMenuSize().height);
  for (unsigned i = 0; i < GetItemCount(); ++i) {
    View* view = GetItem(i)->GetView();
    if (!view) continue;
    Rect rect;
    view->GetRect(rect);
    // Items scrolled completely above the top are already out of sight and need no slide.
    if (rect.y + rect.height > 0)
      ThemeStep::SlideView(*animator_, view, ThemeStep::kTranslateY, kDismissMs, 0, Curve::kEaseIn, 0.0f, away);
  }
  ThemeStep::FadeWindow(*animator_, window, kDismissMs, 255, 0);
  // Ending the selection closes the submenu, indicator and information panel, and ending the edit
  // dismisses the edit menu, so they do not stay behind when the column goes.
  if (ItemBase* selected = GetSelection()) selected->Select(false);
  if (ItemBase* editing = GetEditing()) editing->Edit(false);
  state_ = DISMISSING;
  animator_->Start();
  return true;
}

void LauncherMenu::OnAnimatorStop(bool) {
  // After a pop-up the first item whose action is 0 is selected, which opens its submenu or panel;
  // if there is none, nothing is selected. After a dismissal the faded window is really hidden.
  if (state_ == POPPING_UP) {
    for (unsigned i = 0; i < GetItemCount(); ++i) {
      if (GetItem(i)->GetAction() == 0) {
        GetItem(i)->Select(true);
        break;
      }
    }
  } else if (state_ == DISMISSING) {
    if (Helvar::UI::Window* window = GetWindow()) window->Show(false);
  }
  state_ = IDLE;
}

void LauncherMenu::SetItemAlpha(std::uint8_t alpha) {
  for (unsigned i = 0; i < GetItemCount(); ++i)
    if (View* view = GetItem(i)->GetView()) view->SetAlpha(alpha);
}

bool LauncherMenu::OnItemSelect(ItemBase* item, bool select) {
  // Returning false here refuses the selection, so an item that is not a menu runs its action and
  // does not become the selected one.
  if (select && !item->IsMenu()) {
    // An action runs and leaves nothing selected.
    if (ItemBase* selected = GetSelection()) selected->Select(false);
    if (ItemBase* editing = GetEditing()) editing->Edit(false);
    ExecuteItemAction(item, GetItemActionEffect(item));
    return false;
  }
  if (select) {
    // Dims every item first and then restores the chosen one, which also clears the highlight of
    // an earlier selection.
    SetItemAlpha(kDimmedAlpha);
    if (View* view = item->GetView()) view->SetAlpha(255);
    FocusItem(item, FOCUS_TOP);
    // If the panel is already on screen, its rectangle goes to the host as the space the launcher
    // needs. This is skipped during a dismissal, when the panel is going away.
    if (state_ != DISMISSING && panel_ && panel_->GetWindow() && panel_->GetWindow()->IsShown()) {
      Point position;
      Size size;
      panel_->GetWindow()->GetPosition(position);
      panel_->GetWindow()->GetSize(size);
      Helvar::PrivateRequestLauncherSpace(Rect{position.x, position.y, size.width, size.height});
    }
    return MenuBase::OnItemSelect(item, true);
  }
  // While the selection moves from one item to another, the column stays dimmed and the panel
  // stays open; clearing them here would make both flicker before the next item sets them again.
  if (!IsSwitchingSelection()) {
    SetItemAlpha(255);
    FocusItem(nullptr, FOCUS_TOP);
    DiscardIndicator();
    HideInfoPanel();
  }
  return MenuBase::OnItemSelect(item, false);
}

bool LauncherMenu::OnItemEdit(ItemBase* item, bool edit) {
  if (!MenuBase::OnItemEdit(item, edit)) return false;
  if (edit) {
    // Made on the first edit and kept for later ones; a failed creation is tried again next time.
    if (!editMenu_) editMenu_ = EditMenu::Create(this);
    Helvar::UI::Window* window = GetWindow();
    View* view = item ? item->GetView() : nullptr;
    if (editMenu_ && window && view) {
      Point position;
      window->GetPosition(position);
      Point host;
      // The edited item can be anywhere in the column, so its own position is used, unlike the
      // submenu, which lines up with the first place.
      view->GetHostPosition(host);
      Size size;
      view->GetSize(size);
      editMenu_->ShowAt(Point{position.x + g_menu.margin.width + size.width, position.y + host.y + size.height / 2});
    }
  } else if (!IsSwitchingEditing()) {
    // Switching straight to another item leaves the edit menu open, to be moved by the next
    // ShowAt.
    if (editMenu_) editMenu_->Dismiss();
    DiscardIndicator();
    HideInfoPanel();
  }
  return true;
}

HLVRESULT LauncherMenu::OnCommand(int id) {
  // Taken before the base class runs the command, as the command can change the column's height.
  const int before = GetVirtualHeight();
  const HLVRESULT result = MenuBase::OnCommand(id);
  // A window that is popping up or being dismissed is not moved.
  if (Helvar::Failed(result) || state_ != IDLE) return result;
  Helvar::UI::Window* window = GetWindow();
  if ((id == COMMAND_ADD || id == COMMAND_MOVE || id == COMMAND_REMOVE) && GetSelection() && window) {
    // A column shorter than the menu stays centred: the window moves by
    // half the change so that the items stay where they were.
    const int height = g_menu.menu.height;
    // Growing from 300 to 364 in a 414 menu shrinks the space above the column from 57 to 25, so
    // the window moves down 32. From 400 to 464 the new height is capped at 414 and the move is 7.
    const int old = std::min(before, height);
    const int now = std::min(GetVirtualHeight(), height);
    if (old != now) {
      Point position;
      window->GetPosition(position);
      window->SetPosition(Point{position.x, position.y + (now - old) / 2});
    }
  }
  return result;
}

ItemBase* LauncherMenu::CreateItem(MenuBase* owner, wxXmlNode* node) {
  LauncherItem* item = LauncherItem::Make(static_cast<LauncherMenu*>(owner));
  // An element the item refuses stays in the layout; the item stays too.
  if (item) item->Load(node, wxString());
  return item;
}

Helvar::UI::IconLoader* LauncherMenu::CreateIconLoader(ItemBase* item, const wxString& normal, const wxString& hover,
                                                       const wxString& press) {
  const Theme* theme = CurrentTheme();
  // Without a theme the loader gets an empty path; null is returned when memory runs out.
  return new (std::nothrow) Helvar::UI::ImageIconLoader(item->GetView(), g_layout.launcherIcon,
                                                        theme ? theme->GetPath() : wxString(), normal, hover, press);
}

void LauncherMenu::OnDragEnter() {
  dragOver_ = true;
  if (GetWindow()) GetWindow()->Invalidate();
}

void LauncherMenu::OnDragLeave() {
  dragOver_ = false;
  if (GetWindow()) GetWindow()->Invalidate();
}

bool LauncherMenu::OnDrop(Helvar::UI::DROP_RESULT result, Helvar::UI::DROP_TYPE type, Helvar::UI::DROP_DATA data,
                          unsigned index) {
  // A drop ends the drag as well, so the highlight goes whether or not the base class accepts the
  // data.
  OnDragLeave();
  return MenuBase::OnDrop(result, type, data, index);
}

HLVRESULT LauncherMenu::HandleEvent(Helvar::Event& event) {
  // Command events stop here and are reported as handled; they do not reach the base class.
  if (event.type == Helvar::EVENT::COMMAND) return Helvar::S_OK;
  if (event.type != Helvar::UI::VIEW_EVENT::PAINT || event.size < sizeof(Helvar::UI::PaintEvent))
    return MenuBase::HandleEvent(event);
  auto& paint = static_cast<Helvar::UI::PaintEvent&>(event);
  Helvar::UI::Canvas* canvas = paint.GetCanvas();
  if (!canvas) return MenuBase::HandleEvent(event);
  // The mask must be set before the base class paints the column; which one is used depends on
  // whether an item is selected.
  canvas->SetMask(GetSelection() ? maskEx_ : mask_, Point{0, 0});
  if (!dragOver_) return MenuBase::HandleEvent(event);
  // While something is dragged over the menu, the items are painted first so that the highlight
  // lies on top of them.
  const HLVRESULT result = MenuBase::HandleEvent(event);
  canvas->SetBackgroundColor(kDragHighlight);
  // An empty bitmap replaces the column's mask, so that the highlight is not shaped by it.
  canvas->SetMask(Helvar::UI::Bitmap(), Point{0, 0});
  canvas->Draw(paint.rect, 255);
  return result;
}

bool LauncherMenu::RequestIndicator(const Rect& rect) {
  if (!indicator_) indicator_ = new (std::nothrow) Indicator(GetWindow());
  return indicator_ && indicator_->Request(rect);
}

// Does not create the bar just to hide it; false when none has been made yet.
bool LauncherMenu::DiscardIndicator() { return indicator_ && indicator_->Discard(); }

bool LauncherMenu::ShowInfoPanel(const wxString& name, wxXmlNode* panel) {
  Helvar::UI::Window* window = GetWindow();
  if (!panel_ && window) panel_ = new (std::nothrow) InfoPanel(window);
  ItemBase* selected = GetSelection();
  // The panel is placed by the selected item's height, so a selection with a view is required.
  if (!panel_ || !window || !selected || !selected->GetView()) return false;
  Point point;
  window->GetPosition(point);
  point.x += g_menu.menu.x;
  point.y += g_menu.menu.y;
  // Follows the centring of a short column: 300 in a 414 menu adds 57, and half of a 64-pixel item
  // adds 32 below, so the point lies 89 under the menu's top, level with the middle of the first
  // place.
  if (const int spare = g_menu.menu.height - GetVirtualHeight(); spare >= 0) point.y += spare / 2;
  Size size;
  selected->GetView()->GetSize(size);
  point.y += size.height / 2;
  return panel_->Show(name, panel, point);
}

// False when no panel has been made yet.
bool LauncherMenu::HideInfoPanel() { return panel_ && panel_->Hide(); }

}  // namespace zaq
