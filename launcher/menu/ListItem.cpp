/*
 * Draws a list row and opens what belongs to it when it is selected. Painting picks the
 * background, icon state and text colour from the row's state, then lays the icon and a cached
 * caption bitmap on top. Selecting asks ItemBase first; if it agrees, the row makes its sub-menu
 * when it has none yet, opens it beside the owner's window and has the information panel shown.
 * Loading, painting and the icon settings depend on a current theme.
 */
#include "launcher/menu/ListItem.h"

#include <algorithm>
#include <new>

#include "helvar/Log.h"
#include "helvar/api/ItemFormat.h"
#include "helvar/api/IconShopConfig.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/SubMenus.h"
#include "launcher/theme/LayoutMetrics.h"
#include "launcher/theme/Theme.h"

namespace zaq {

using Helvar::UI::Bitmap;
using Helvar::UI::Canvas;
using Helvar::UI::IconLoader;
using Helvar::UI::MenuBase;
using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::Size;

namespace {

constexpr int kTextFormat = 16;
// Applied in nine passes, one for each offset from -1 to 1 in both directions, so the faint copies
// add up around the letters.
constexpr std::uint8_t kHaloAlpha = 16;
constexpr std::uint32_t kNormalText = 0xAA333333;
constexpr std::uint32_t kHoverText = 0xCCFFFFFF;
constexpr std::uint32_t kPressedText = 0xDDFFFFFF;

}  // namespace

ListItem* ListItem::Make(MenuBase* owner, int id) {
  auto* item = new (std::nothrow) ListItem;
  if (!item) return nullptr;
  if (!item->Create(g_layout.listItem, owner, id, &HLV_MODULE)) {
    item->Destroy();
    return nullptr;
  }
  return item;
}

ListItem::~ListItem() {
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"ListItem", L"ListItem");
}

bool ListItem::Load(wxXmlNode* node, const wxString&) {
  if (!CurrentTheme()) return false;
  if (ItemBase::Load(node, wxString())) return true;
  Helvar::Log::INSTANCE.Message(Helvar::LOG::WARNING, Helvar::Log::TAG_CORE, L"%s",
                                L"Invalid item node, list item skipped.");
  return false;
}

// The bitmap is reused while name and colour stay the same: going from hover to selected keeps it,
// going from normal to hover renders it again. An empty name or a text without height gives an
// empty bitmap, which OnDraw skips.
const Bitmap& ListItem::Caption(Canvas& target, std::uint32_t color) {
  if (caption_.IsOk() && captionName_ == GetName() && captionColor_ == color) return caption_;
  // Cleared before the early returns below, so a failure cannot leave the old name's picture
  // stored under the new name.
  caption_ = Bitmap();
  captionName_ = GetName();
  captionColor_ = color;
  const Rect& box = g_layout.listText;
  Size extent{0, 0};
  target.GetTextExtent(captionName_.wc_str(), box.width, kTextFormat, extent);
  const int height = std::min(extent.height, box.height);
  if (captionName_.empty() || height < 1) return caption_;
  // One pixel of room round the text for the halo.
  Canvas* canvas = Canvas::CreateInstance(Size{box.width + 2, height + 2}, &HLV_MODULE);
  if (!canvas) return caption_;
  canvas->SetFont(target.GetFont());
  canvas->SetFallbackFont(target.GetFallbackFont());
  canvas->SetForegroundColor(Helvar::UI::Color(color));
  // Starting at 1,1 keeps the shifted passes inside the bitmap: with a height of 20 the bitmap is
  // 22 high and the passes span 0 to 20 up to 2 to 22.
  const Rect text{1, 1, box.width, height};
  canvas->Draw(captionName_.wc_str(), text, kTextFormat, 255);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      canvas->Draw(captionName_.wc_str(), Rect{text.x + dx, text.y + dy, text.width, text.height}, kTextFormat,
                   kHaloAlpha);
  caption_ = canvas->GetBitmap();
  canvas->Release();
  return caption_;
}

void ListItem::OnDraw(Canvas& canvas, const Rect& area, std::uint8_t alpha) {
  const Theme* theme = CurrentTheme();
  if (!theme) return;
  Image background;
  IconLoader::ICON_STATE iconState = IconLoader::NORMAL;
  Image fallback = Image::IconHelpHover;
  std::uint32_t color = kHoverText;
  switch (GetState()) {
    case NORMAL:
      background = Image::ListNormal;
      fallback = Image::IconHelpNormal;
      color = kNormalText;
      break;
    case HOVER:
      background = Image::ListHover;
      iconState = IconLoader::HOVER;
      break;
    case PRESSED:
      background = Image::ListPress;
      iconState = IconLoader::PRESS;
      color = kPressedText;
      break;
    case SELECTED:
      background = Image::ListSelect;
      iconState = IconLoader::HOVER;
      break;
    // An edited row shows the hover background without icon or name. It returns before the clip is
    // changed, so there is nothing to restore.
    case EDITING:
      canvas.Fill(theme->GetImage(Image::ListHover), Point{0, 0}, area, alpha);
      return;
    default:
      return;
  }
  Rect clip;
  canvas.GetClip(clip);
  canvas.Clip(area);
  // The background is laid over the whole view, not just the area to paint, so that a partial
  // repaint lines up with its surroundings; the clip confines it to the area.
  Size size{0, 0};
  if (GetView()) GetView()->GetSize(size);
  canvas.Fill(theme->GetImage(background), Point{0, 0}, Rect{0, 0, size.width, size.height}, alpha);
  const Bitmap& icon = GetIcon(iconState, theme->GetImage(fallback));
  if (icon.IsOk())
    canvas.Draw(icon, Point{g_layout.listIconLeft, (size.height - icon.GetHeight()) / 2},
                Rect{0, 0, icon.GetWidth(), icon.GetHeight()}, 255);
  const Bitmap& caption = Caption(canvas, color);
  if (caption.IsOk())
    canvas.Draw(caption, Point{g_layout.listText.x - 1, (size.height - caption.GetHeight()) / 2},
                Rect{0, 0, caption.GetWidth(), caption.GetHeight()}, 255);
  canvas.SetClip(clip);
}

bool ListItem::OnSelect(bool select) {
  if (!ItemBase::OnSelect(select)) return false;
  if (!select) {
    // The menu is closed but stays attached, so the next selection finds GetMenu set and skips
    // creation.
    if (MenuBase* menu = GetMenu()) CloseSubMenu(*menu);
    return true;
  }
  MenuBase* owner = GetOwner();
  if (!owner) return true;
  if (!GetMenu() && OpensFromList(GetType())) {
    if (MenuBase* menu = CreateSubMenu(owner, GetType(), GetType() == Helvar::ITEM_TYPE::SUB_MENU ? GetMenuNode() : nullptr,
                                       GetFolder(), GetExtra())) {
      SetMenu(menu);
      menu->Release();
    }
  }
  Helvar::UI::Window* window = owner->GetWindow();
  if (GetMenu() && window && GetView()) {
    // The menu's left edge goes to the window's right edge plus the margin, which may be negative:
    // a window at x 100, 182 wide with a margin of -10, gives 272. Its y is the window's middle.
    Point position;
    Size size;
    window->GetPosition(position);
    window->GetSize(size);
    OpenSubMenu(*GetMenu(), Point{position.x + size.width + owner->GetMargin().width, position.y + size.height / 2});
  } else {
    owner->DiscardIndicator();
  }
  if (CurrentTheme()) {
    if (wxXmlNode* panel = GetPanelNode()) ShowInfoPanelOf(*owner, GetName(), panel);
  }
  return true;
}

// The namespace is cleared even without a theme, while the configuration is then left as it came.
// Hover and press share one fallback icon but have separate background frames.
void ListItem::GetIconInfo(Helvar::IconShopConfig& config, wxString& ns) {
  ns.clear();
  const Theme* theme = CurrentTheme();
  if (!theme) return;
  config.name = "icon";
  config.path = theme->GetPath();
  config.folder = "./Images/icon/";
  config.size = g_layout.listIcon;
  config.offset = Point{-8, 0};
  const wxString frames = theme->GetPath() + "/Images/etc/";
  config.background[0] = LoadThemePicture(frames + "is_list_normal.png");
  config.background[1] = LoadThemePicture(frames + "is_list_hover.png");
  config.background[2] = LoadThemePicture(frames + "is_list_press.png");
  config.icon[0] = theme->GetImage(Image::IconHelpNormal);
  config.icon[1] = theme->GetImage(Image::IconHelpHover);
  config.icon[2] = theme->GetImage(Image::IconHelpHover);
  config.disabled = false;
}

}  // namespace zaq
