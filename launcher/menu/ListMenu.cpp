/*
 * Runs a pop-up column of rows: placing and animating it, and keeping selection, editing, tray and
 * indicators in step. ShowAt and Dismiss queue steps on one animator and start it last;
 * OnAnimatorStop then gives the window focus or hides it, depending on closing_. Selecting a row
 * either runs its action or dims the others and moves the focus to it, while editing brings up the
 * tray. The parent's indicator marks this list as long as no row here is selected. Tray and
 * indicator are made on first use and destroyed with the list.
 */
#include "launcher/menu/ListMenu.h"
#include "launcher/menu/HeldObjects.h"

#include <climits>
#include <new>

#include "helvar/Log.h"
#include "helvar/SoundManager.h"
#include "helvar/api/HostServices.h"
#include "helvar/api/IconLoader.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/Indicator.h"
#include "launcher/menu/ListItem.h"
#include "launcher/menu/ThemeStep.h"
#include "launcher/menu/TrayMenu.h"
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

// The column's sizes at the display's scale, computed at load: seven rows
// of 46 overlapping by 2 fill it exactly; sub-menus overlap it by 10.
struct ListMetrics {
  Size window;
  Rect menu;
  Size margin;
  Point insertOffset;
  int trayOffset;
};
// Unscaled, seven rows less their six overlaps give 7 * 46 - 6 * 2 = 310, the window's height. The
// negative margin is what makes neighbours overlap.
const ListMetrics g_list = {ScaledSize(182, 310), ScaledRect(0, 0, 182, 310), ScaledSize(-10, -2),
                            Point{Scaled(15), 0}, Scaled(35)};

constexpr std::uint32_t kEntranceMs = 600;
constexpr std::uint32_t kCueMs = 300;
constexpr std::uint32_t kReslideMs = 200;
constexpr std::uint32_t kDismissMs = 400;
constexpr std::uint8_t kDimmedAlpha = 119;

void PlayMenuSound() {
  if (Helvar::SoundManager* sounds = Helvar::SoundManager::GetInstance()) sounds->Play(Helvar::SOUND::MenuPopup);
}

// The pop-up sound halfway through the entrance; a step ended early (the
// list moved on before) stays silent.
class SoundCue final : public Helvar::UI::Animate {
 public:
  // A step without length of its own that waits out the delay. Ended at 120 ms of 300 it stays
  // silent; ended at 300 or later it plays.
  explicit SoundCue(std::uint32_t delayMs) : Animate(0, delayMs, false, nullptr) {}
  std::int32_t GetType() const override { return 0; }
  void Update(std::uint32_t) override {}
  void End(std::uint32_t elapsed) override {
    if (elapsed >= delay) PlayMenuSound();
  }
};

// The edit tray's buttons, left to right.
const TrayButtonSpec kEditButtons[] = {
    {L"Modify", Helvar::UI::MenuBase::COMMAND_MODIFY, Image::ModifyNormal, Image::ModifyHover, "- Modify this item."},
    {L"Add", Helvar::UI::MenuBase::COMMAND_ADD, Image::AddNormal, Image::AddHover, "- Add new item."},
    {L"Move", Helvar::UI::MenuBase::COMMAND_MOVE, Image::MoveNormal, Image::MoveHover, "- Drag to move item."},
    {L"Remove", Helvar::UI::MenuBase::COMMAND_REMOVE, Image::RemoveNormal, Image::RemoveHover,
     "- Remove this item."},
};

}  // namespace

// A list without window or animator is destroyed before the rows are loaded, so `menu` is then
// left untouched. Whether loading yields rows is not checked here; ShowAt turns an empty list
// away.
ListMenu* ListMenu::Create(MenuBase* parent, wxXmlNode* menu) {
  auto* list = new (std::nothrow) ListMenu(parent);
  if (!list) return nullptr;
  if (!list->GetWindow() || !list->animator_) {
    list->Destroy();
    return nullptr;
  }
  list->Load(menu);
  return list;
}

ListMenu::ListMenu(MenuBase* parent) : MenuBase(parent, g_list.window, g_list.menu, g_list.margin, L"List Menu") {
  animator_ = Helvar::UI::Animator::CreateInstance(this, &HLV_MODULE);
  if (const Theme* theme = CurrentTheme()) {
    mask_ = theme->GetImage(Image::ListMask);
    SetDragDropIndicator(theme->GetImage(Image::Insert), g_list.insertOffset);
  }
  // The list registers itself as the view's event handler so that paint events pass through
  // HandleEvent, where the mask is set.
  if (View* view = GetMenuView()) {
    view->SetScrollRange(Size{0, INT_MAX});
    view->SetEventHandler(static_cast<Helvar::IEventHandler*>(this));
  }
  if (Helvar::UI::Window* window = GetWindow()) window->SetMessageHandler(this);
}

ListMenu::~ListMenu() {
  DestroyCompanions();
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"ListMenu", L"ListMenu");
}

HLVRESULT ListMenu::QueryInterface(const Helvar::UID& iid, void** out) {
  if (out && iid == HLV_ID_IAnimateListener) {
    *out = static_cast<Helvar::UI::IAnimateListener*>(this);
    AddRef();
    return Helvar::S_OK;
  }
  return MenuBase::QueryInterface(iid, out);
}

void ListMenu::DestroyCompanions() {
  DestroyAndRelease(indicator_);
  DestroyAndRelease(tray_);
}

HLVRESULT ListMenu::Destroy() {
  // The animator's steps hold this menu's window and views.
  DestroyHeld(animator_);
  DestroyCompanions();
  return MenuBase::Destroy();
}

// Rows are centred in the window's height, so the rectangle is too: with the window at y 100, a
// menu height of 310 and 134 of rows, it starts at 100 + 88 = 188. Rows taller than the menu give
// a rectangle that reaches past the window at both ends.
Rect ListMenu::ContentRect() const {
  Point position{0, 0};
  if (GetWindow()) GetWindow()->GetPosition(position);
  const int content = GetVirtualHeight();
  return Rect{position.x, position.y + (GetMenuSize().height - content) / 2, GetMenuSize().width, content};
}

bool ListMenu::ShowAt(const Point& point) {
  Helvar::UI::Window* window = GetWindow();
  if (!window || !animator_ || GetItemCount() == 0) {
    if (MenuBase* parent = GetParentMenu()) parent->DiscardIndicator();
    return false;
  }
  // The layout has to come before the row rectangles and the virtual height are read below.
  Point origin{0, 0};
  LayoutMenu(origin);
  if (View* view = GetMenuView()) view->SetScrollPosition(origin);
  const Size& size = GetMenuSize();
  // The top is set from the menu's full height, the height from the rows: for y 500 and a menu
  // height of 310 the window's top is 345, however few rows there are.
  const Rect target{point.x, point.y - size.height / 2, size.width, GetVirtualHeight()};
  // Old steps are finished and removed before new ones are queued. closing_ is cleared after that,
  // so a stop reported from End would still count as the end of the dismissal and hide the window,
  // and the entrance would play below.
  animator_->End();
  animator_->ClearAnimate();
  closing_ = false;
  if (window->IsShown()) {
    // Already open: it moves to its new place and plays no entrance.
    Point now;
    window->GetPosition(now);
    // The window jumps to its new place and is shifted back by the vertical difference, which then
    // runs to zero: from y 300 to 345 the shift goes from -45 to 0. A change in x takes effect at
    // once.
    const float moved = static_cast<float>(now.y - target.y);
    window->SetPosition(Point{target.x, target.y});
    window->SetTranslateY(moved);
    window->SetAlpha(255);
    ThemeStep::Play(*animator_, ThemeStep::Create(ThemeStep::kTranslateY, kReslideMs, 0, Curve::kEaseOut, moved,
                                                  0.0f, [window](float value, float) { window->SetTranslateY(value); }));
    LeaveSelectionAndEditing();
    PlayMenuSound();
  } else {
    // Twice the menu height upwards, -620 for a height of 310, puts rows that will be visible well
    // above the column before they slide in.
    const float above = static_cast<float>(-2 * size.height);
    for (unsigned i = 0; i < GetItemCount(); ++i) {
      View* view = GetItem(i)->GetView();
      if (!view) continue;
      Rect rect;
      view->GetRect(rect);
      // Rows wholly above the column's top are not seen arriving.
      if (rect.y + rect.height <= 0) {
        view->SetTranslateY(0.0f);
        continue;
      }
      view->SetTranslateY(above);
      ThemeStep::SlideView(*animator_, view, ThemeStep::kTranslateY, kEntranceMs, 0, Curve::kEaseOutQuartic, above,
                           0.0f);
    }
    ThemeStep::FadeWindow(*animator_, window, kEntranceMs, 0, 255);
    // The animator is given the cue first and the creation reference is dropped afterwards.
    if (auto* cue = new (std::nothrow) SoundCue(kCueMs)) {
      animator_->AddAnimate(cue, true);
      cue->Release();
    }
    // Place and zero opacity are set before Show, so the window does not flash at full strength
    // before the fade begins.
    window->SetPosition(Point{target.x, target.y});
    window->SetTranslateY(0.0f);
    window->SetAlpha(0);
    window->Show(true);
  }
  Helvar::PrivateRequestLauncherSpace(target);
  // The same centring as in ContentRect, worked out from the target instead of the window's
  // current position.
  if (MenuBase* parent = GetParentMenu())
    parent->RequestIndicator(
        Rect{target.x, target.y + (size.height - target.height) / 2, target.width, target.height});
  animator_->Start();
  return true;
}

// Hiding is left to OnAnimatorStop: the window stays shown while rows slide and fade. Rows wholly
// above the column get no step, since their leaving would not be seen.
bool ListMenu::Dismiss() {
  Helvar::UI::Window* window = GetWindow();
  if (!window || !animator_) return false;
  animator_->ClearAnimate();
  const float away = static_cast<float>(-2 * GetMenuSize().height);
  for (unsigned i = 0; i < GetItemCount(); ++i) {
    View* view = GetItem(i)->GetView();
    if (!view) continue;
    Rect rect;
    view->GetRect(rect);
    if (rect.y + rect.height > 0)
      ThemeStep::SlideView(*animator_, view, ThemeStep::kTranslateY, kDismissMs, 0, Curve::kEaseIn, 0.0f, away);
  }
  ThemeStep::FadeWindow(*animator_, window, kDismissMs, 255, 0);
  // Set before the selection is left, because OnItemSelect checks it and would otherwise ask for
  // the parent's indicator and launcher space on behalf of a list that is going away.
  closing_ = true;
  LeaveSelectionAndEditing();
  DiscardIndicator();
  animator_->Start();
  return true;
}

// Serves both directions: after a dismissal the flag is reset and the window hidden, after an
// entrance or a move the window takes the focus.
void ListMenu::OnAnimatorStop(bool) {
  Helvar::UI::Window* window = GetWindow();
  if (!window) return;
  if (closing_) {
    closing_ = false;
    window->Show(false);
  } else {
    window->Focus();
  }
}

HLVRESULT ListMenu::HandleEvent(Helvar::Event& event) {
  // The size is checked as well as the type before the cast, and the mask is set before the base
  // class handles the paint.
  if (event.type == Helvar::UI::VIEW_EVENT::PAINT && event.size >= sizeof(Helvar::UI::PaintEvent)) {
    if (Helvar::UI::Canvas* canvas = static_cast<Helvar::UI::PaintEvent&>(event).GetCanvas())
      canvas->SetMask(mask_, Point{0, 0});
  }
  return MenuBase::HandleEvent(event);
}

bool ListMenu::OnItemSelect(ItemBase* item, bool select) {
  // Only the low 24 bits decide: 0x1000000 leaves 0 and counts as an action, while 0x1000001
  // leaves 1 and goes on to be selected.
  if (select && item && (item->GetType() & 0xFFFFFF) == 0) {
    // An action runs and leaves nothing selected; a built-in command row
    // has no action and reaches the menu as a command instead.
    LeaveSelectionAndEditing();
    ExecuteItemAction(item, GetItemActionEffect(item));
    return false;
  }
  MenuBase* parent = GetParentMenu();
  // All rows are dimmed first and the chosen one is then restored, which also covers a change from
  // one row to another.
  if (select) {
    for (unsigned i = 0; i < GetItemCount(); ++i)
      if (View* view = GetItem(i)->GetView()) view->SetAlpha(kDimmedAlpha);
    if (item && item->GetView()) item->GetView()->SetAlpha(255);
    FocusItem(item, FOCUS_CENTER);
    if (parent) parent->DiscardIndicator();
  } else if (!IsSwitchingSelection()) {
    for (unsigned i = 0; i < GetItemCount(); ++i)
      if (View* view = GetItem(i)->GetView()) view->SetAlpha(255);
    FocusItem(nullptr, FOCUS_CENTER);
    if (!closing_ && parent && GetWindow() && GetWindow()->IsShown()) parent->RequestIndicator(ContentRect());
    DiscardIndicator();
  }
  // The launcher space goes back to the parent's window. In a switch just the selecting half asks
  // for it, so it is requested once.
  if (!closing_ && (select || !IsSwitchingSelection()) && parent && parent->GetWindow()) {
    Point position;
    Size size;
    parent->GetWindow()->GetPosition(position);
    parent->GetWindow()->GetSize(size);
    Helvar::PrivateRequestLauncherSpace(Rect{position.x, position.y, size.width, size.height});
  }
  return MenuBase::OnItemSelect(item, select);
}

bool ListMenu::OnItemEdit(ItemBase* item, bool edit) {
  if (!MenuBase::OnItemEdit(item, edit)) return false;
  if (!edit) {
    // When editing passes to another row the tray stays up, and ShowTray moves it there.
    if (!IsSwitchingEditing() && tray_) tray_->Dismiss();
    return true;
  }
  ShowTray(item);
  return true;
}

// The tray is built once through the virtual CreateTray, so a derived list supplies its own
// buttons, and is then reused for every row. The point is in the menu view's coordinates: a row at
// 0,88 with a height of 46 and an offset of 35 gives 35,111.
void ListMenu::ShowTray(ItemBase* item) {
  if (!tray_) tray_ = CreateTray(GetMenuView(), item);
  if (!tray_ || !item || !item->GetView()) return;
  Rect rect;
  item->GetView()->GetRect(rect);
  tray_->ShowAt(Point{rect.x + g_list.trayOffset, rect.y + rect.height / 2});
  PlayMenuSound();
}

TrayMenu* ListMenu::CreateTray(View* parent, ItemBase*) {
  return TrayMenu::Build(parent, kEditButtons, sizeof kEditButtons / sizeof kEditButtons[0]);
}

void ListMenu::LeaveSelectionAndEditing() {
  if (ItemBase* selected = GetSelection()) selected->Select(false);
  if (ItemBase* editing = GetEditing()) editing->Edit(false);
}

// A selected row keeps the focus and the parent's indicator is left alone, since it was discarded
// when the row was selected.
void ListMenu::Refocus() {
  if (ItemBase* selected = GetSelection()) {
    FocusItem(selected, FOCUS_CENTER);
    return;
  }
  MenuBase* parent = GetParentMenu();
  if (!parent) return;
  if (GetItemCount() > 0)
    parent->RequestIndicator(ContentRect());
  else
    parent->DiscardIndicator();
}

// The base class carries the command out first, so Refocus sees the changed rows. Other commands,
// failures and a closing list leave the focus as it is.
HLVRESULT ListMenu::OnCommand(int id) {
  const HLVRESULT result = MenuBase::OnCommand(id);
  if (result == Helvar::S_OK && !closing_ && (id == COMMAND_ADD || id == COMMAND_MOVE || id == COMMAND_REMOVE))
    Refocus();
  return result;
}

bool ListMenu::OnDrop(Helvar::UI::DROP_RESULT result, Helvar::UI::DROP_TYPE type, Helvar::UI::DROP_DATA data,
                      unsigned index) {
  // The drop may change the number of rows, so the parent's indicator is asked for afterwards,
  // with the new content height.
  const bool dropped = MenuBase::OnDrop(result, type, data, index);
  if (dropped && !closing_ && GetParentMenu() && GetWindow() && GetWindow()->IsShown())
    GetParentMenu()->RequestIndicator(ContentRect());
  return dropped;
}

bool ListMenu::RequestIndicator(const Rect& rect) {
  if (!indicator_ && GetWindow()) indicator_ = new (std::nothrow) Indicator(GetWindow());
  return indicator_ && indicator_->Request(rect);
}

bool ListMenu::DiscardIndicator() { return indicator_ && indicator_->Discard(); }

ItemBase* ListMenu::CreateItem(MenuBase* owner, wxXmlNode* node) {
  ListItem* item = ListItem::Make(owner);
  if (!item) return nullptr;
  if (!item->Load(node, wxString())) {
    item->Destroy();
    return nullptr;
  }
  return item;
}

// `item` must not be null, as its view is read without a check; a missing theme merely leaves the
// base path empty.
Helvar::UI::IconLoader* ListMenu::CreateIconLoader(ItemBase* item, const wxString& normal, const wxString& hover,
                                                   const wxString& press) {
  const Theme* theme = CurrentTheme();
  return new (std::nothrow) Helvar::UI::ImageIconLoader(item->GetView(), g_layout.listIcon,
                                                        theme ? theme->GetPath() : wxString(), normal, hover, press);
}

ListItem* ListMenu::AddRow(const wxString& name, std::uint32_t type, int id, const Helvar::UI::Bitmap& normal,
                           const Helvar::UI::Bitmap& hover) {
  ListItem* row = ListItem::Make(this, id);
  if (!row) return nullptr;
  // The row joins the list before type, name and icons are set. If it is refused it is destroyed
  // and none of them are applied; otherwise the returned pointer is borrowed from the list. The
  // hover picture also serves for the pressed state.
  if (!LoadItem(row)) {
    row->Destroy();
    return nullptr;
  }
  row->SetType(type);
  row->SetName(name);
  row->SetIcon(normal, hover, hover);
  return row;
}

}  // namespace zaq
