/*
 * Makes a list with a single row and passes what happens in it to the parent menu. Choosing the
 * row sends COMMAND_MODIFY, and other commands go up with their ids unchanged.
 */
#include "launcher/menu/EditMenu.h"

#include <wx/translation.h>

#include <new>

#include "helvar/Log.h"
#include "helvar/api/ItemFormat.h"
#include "launcher/menu/ListItem.h"
#include "launcher/theme/Theme.h"

namespace zaq {

EditMenu* EditMenu::Create(Helvar::UI::MenuBase* parent) {
  auto* menu = new (std::nothrow) EditMenu(parent);
  if (!menu) return nullptr;
  // A menu lacking either part is destroyed here, so callers get a usable list or null.
  if (!menu->GetWindow() || !menu->GetAnimator()) {
    menu->Destroy();
    return nullptr;
  }
  if (const Theme* theme = CurrentTheme()) {
    if (ListItem* row = menu->AddRow("Modify", Helvar::ITEM_TYPE::ACTION, -1, theme->GetImage(Image::ModifyNormal),
                                     theme->GetImage(Image::ModifyHover)))
      row->SetToolTip(
          wxGetTranslation("- Click to edit current item,\nlong press or right click to expand operation menu.")
              .wc_str());
  }
  return menu;
}

EditMenu::~EditMenu() {
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT,
                                L"EditMenu", L"EditMenu");
}

// Which row was chosen does not matter, so the row needs no id of its own. Deselecting sends
// nothing.
bool EditMenu::OnItemSelect(Helvar::UI::ItemBase*, bool select) {
  if (select && GetParentMenu()) GetParentMenu()->OnCommand(COMMAND_MODIFY);
  return false;
}

HLVRESULT EditMenu::OnCommand(int id) { return GetParentMenu() ? GetParentMenu()->OnCommand(id) : 1; }

}  // namespace zaq
