/*
 * Implements a launcher button: loading it, painting it for its state and reacting to selection.
 * OnDraw maps the item state to a background, an icon state and a fallback symbol, then centres
 * the icon on the background. OnSelect is where the parts of the menu meet: it creates the item's
 * submenu on first use, opens it beside the column, and has the owning LauncherMenu show or hide
 * the information panel. Drawing, loading and icon details all depend on a current theme and do
 * nothing useful without one.
 */
#include "launcher/menu/LauncherItem.h"

#include <algorithm>
#include <new>

#include "helvar/Log.h"
#include "helvar/api/IconShopConfig.h"
#include "helvar/api/ItemFormat.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/LauncherMenu.h"
#include "launcher/menu/SubMenus.h"
#include "launcher/theme/LayoutMetrics.h"
#include "launcher/theme/Theme.h"

namespace zaq {

using Helvar::UI::Bitmap;
using Helvar::UI::IconLoader;
using Helvar::UI::Point;
using Helvar::UI::Rect;

namespace {

// `icon` centred on a background of `backgroundSize`, cut to `area`.
void DrawCentred(Helvar::UI::Canvas& canvas, const Bitmap& icon, const Helvar::UI::Size& backgroundSize,
                 const Rect& area) {
  if (!icon.IsOk()) return;
  // A 48-pixel icon on a 64-pixel background starts at 8. If the area covers 20 to 30, left is 20,
  // right is 30 and the icon is read from column 12 for 10 pixels. An icon larger than the
  // background gets a negative start and is cut on both sides.
  const Point at{(backgroundSize.width - icon.GetWidth()) / 2, (backgroundSize.height - icon.GetHeight()) / 2};
  const int left = std::max(at.x, area.x);
  const int top = std::max(at.y, area.y);
  const int right = std::min(at.x + icon.GetWidth(), area.x + area.width);
  const int bottom = std::min(at.y + icon.GetHeight(), area.y + area.height);
  // The icon and the area do not overlap, so a partial repaint may have nothing to draw here.
  if (right <= left || bottom <= top) return;
  canvas.Draw(icon, Point{left, top}, Rect{left - at.x, top - at.y, right - left, bottom - top}, 255);
}

}  // namespace

LauncherItem* LauncherItem::Make(LauncherMenu* owner) {
  auto* item = new (std::nothrow) LauncherItem;
  if (!item) return nullptr;
  if (!item->Create(g_layout.launcherItem, owner, -1, &HLV_MODULE)) {
    item->Destroy();
    return nullptr;
  }
  return item;
}

LauncherItem::~LauncherItem() {
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"LauncherItem", L"LauncherItem");
}

LauncherMenu* LauncherItem::Owner() const { return static_cast<LauncherMenu*>(GetOwner()); }

bool LauncherItem::Load(wxXmlNode* node, const wxString&) {
  // A missing theme returns before the warning, which is kept for elements the base class refuses.
  if (!CurrentTheme()) return false;
  if (ItemBase::Load(node, wxString())) return true;
  Helvar::Log::INSTANCE.Message(Helvar::LOG::WARNING, Helvar::Log::TAG_CORE, L"%s",
                                L"Invalid item node, launcher item skipped.");
  return false;
}

void LauncherItem::OnDraw(Helvar::UI::Canvas& canvas, const Rect& area, std::uint8_t alpha) {
  const Theme* theme = CurrentTheme();
  if (!theme) return;
  Image background;
  IconLoader::ICON_STATE state;
  Image fallback;
  switch (GetState()) {
    case NORMAL:
      background = Image::BtnNormal;
      state = IconLoader::NORMAL;
      fallback = Image::SymbolHelpNormal;
      break;
    // These three states share one look, so a selected or edited item stays highlighted.
    case HOVER:
    case SELECTED:
    case EDITING:
      background = Image::BtnHover;
      state = IconLoader::HOVER;
      fallback = Image::SymbolHelpHover;
      break;
    case PRESSED:
      background = Image::BtnPress;
      state = IconLoader::PRESS;
      fallback = Image::SymbolHelpHover;
      break;
    // Another state leaves the three variables above unset, so nothing may be drawn from them.
    default:
      return;
  }
  const Bitmap& picture = theme->GetImage(background);
  canvas.Fill(picture, Point{0, 0}, area, alpha);
  DrawCentred(canvas, GetIcon(state, theme->GetImage(fallback)), picture.GetSize(), area);
}

bool LauncherItem::OnSelect(bool select) {
  // If the base class refuses the change, no submenu or panel is touched.
  if (!ItemBase::OnSelect(select)) return false;
  if (!select) {
    // Deselecting closes the submenu but leaves it attached to the item, ready for the next
    // selection.
    if (Helvar::UI::MenuBase* menu = GetMenu()) CloseSubMenu(*menu);
    return true;
  }
  LauncherMenu* owner = Owner();
  if (!owner) return true;
  // The submenu is made on the first selection and found through GetMenu afterwards. The menu node
  // is passed on for SUB_MENU items alone; other types get null.
  if (!GetMenu() && OpensFromLauncher(GetType())) {
    if (Helvar::UI::MenuBase* menu =
            CreateSubMenu(owner, GetType(), GetType() == Helvar::ITEM_TYPE::SUB_MENU ? GetMenuNode() : nullptr,
                          GetFolder(), GetExtra())) {
      // The reference from CreateSubMenu is given up after SetMenu, which leaves the item as the
      // menu's keeper. Releasing first could free the menu before the item has it.
      SetMenu(menu);
      menu->Release();
    }
  }
  Helvar::UI::Window* window = owner->GetWindow();
  Helvar::UI::View* view = GetView();
  if (GetMenu() && window && view) {
    // Beside the column, level with the first place, where the selected
    // item is scrolled to.
    Point position;
    window->GetPosition(position);
    Point column{0, 0};
    if (view->GetParent()) view->GetParent()->GetPosition(column);
    Helvar::UI::Size size;
    view->GetSize(size);
    // With the window at (100, 50), the column at (0, 0), a margin of 10 and a 64-pixel square
    // item, this gives (174, 82): the right side of the item, at half its height.
    Point at{position.x + column.x + owner->GetMargin().width + size.width, position.y + column.y + size.height / 2};
    // A column shorter than the menu is centred, so its first place lies lower: a menu height of
    // 414 and a column of 300 add 57.
    if (const int spare = owner->GetMenuSize().height - owner->GetVirtualHeight(); spare > 0) at.y += spare / 2;
    OpenSubMenu(*GetMenu(), at);
  } else {
    owner->DiscardIndicator();
  }
  if (!CurrentTheme()) return true;
  // The settings item gets a panel even without a panel node; InfoPanel::Show accepts null and
  // then shows the name with the default picture.
  if (wxXmlNode* panel = GetPanelNode(); panel || GetType() == LauncherMenu::kSettingsType)
    owner->ShowInfoPanel(GetName(), panel);
  else
    owner->HideInfoPanel();
  return true;
}

void LauncherItem::GetIconInfo(Helvar::IconShopConfig& config, wxString& ns) {
  // Cleared before the theme test, so the caller gets an empty string even when `config` is left
  // untouched.
  ns.clear();
  const Theme* theme = CurrentTheme();
  if (!theme) return;
  config.name = "symbol";
  config.path = theme->GetPath();
  config.folder = "./Images/symbol/";
  config.size = g_layout.launcherIcon;
  config.offset = Point{0, 0};
  config.background[0] = theme->GetImage(Image::BtnNormal);
  config.background[1] = theme->GetImage(Image::BtnHover);
  config.background[2] = theme->GetImage(Image::BtnPress);
  // Icons and backgrounds share an index: normal, hover, pressed. The hover symbol serves for
  // pressed as well, as it does in OnDraw.
  config.icon[0] = theme->GetImage(Image::SymbolHelpNormal);
  config.icon[1] = theme->GetImage(Image::SymbolHelpHover);
  config.icon[2] = theme->GetImage(Image::SymbolHelpHover);
  config.disabled = false;
}

}  // namespace zaq
