/*
 * Maps an item's type number to a menu and creates, shows or dismisses that menu through a
 * MenuBase pointer, so that callers need not know the concrete classes. The two predicates and the
 * switch in CreateSubMenu hold separate lists of types: a new type has to go into the switch and
 * into the predicate of the menu that offers it.
 */
#include "launcher/menu/SubMenus.h"

#include <new>

#include "helvar/api/ItemFormat.h"
#include "launcher/menu/LauncherMenu.h"
#include "launcher/menu/BuiltInMenus.h"
#include "launcher/menu/FolderMenu.h"
#include "launcher/menu/ListMenu.h"
#include "launcher/menu/PluginMenu.h"

namespace zaq {

using Helvar::UI::MenuBase;

namespace {

constexpr std::uint32_t kSettingMenu = LauncherMenu::kSettingsType;

}  // namespace

bool OpensFromLauncher(std::uint32_t type) {
  return type == Helvar::ITEM_TYPE::SUB_MENU || type == Helvar::ITEM_TYPE::FOLDER || type == kSettingMenu;
}

bool OpensFromList(std::uint32_t type) {
  // A range test, so the built-in types from OPTION_MENU to HELP_MENU have to stay consecutive.
  // The settings type is left out on purpose of this list.
  return type == Helvar::ITEM_TYPE::SUB_MENU || type == Helvar::ITEM_TYPE::FOLDER ||
         (type >= BUILT_IN::OPTION_MENU && type <= BUILT_IN::HELP_MENU);
}

MenuBase* CreateSubMenu(MenuBase* owner, std::uint32_t type, wxXmlNode* menu, const wxString& folder,
                        std::uint32_t extra) {
  switch (type) {
    case Helvar::ITEM_TYPE::SUB_MENU:
      return ListMenu::Create(owner, menu);
    case Helvar::ITEM_TYPE::FOLDER:
      return FolderMenu::Create(owner, folder, extra);
    case kSettingMenu:
      return SettingMenu::Create(owner);
    case BUILT_IN::OPTION_MENU:
      return OptionMenu::Create(owner);
    case BUILT_IN::PLUGIN_MENU:
      return PluginMenu::Create(owner);
    case BUILT_IN::HELP_MENU:
      return HelpMenu::Create(owner);
    default:
      return nullptr;
  }
}

void OpenSubMenu(MenuBase& menu, const Helvar::UI::Point& point) {
  // A menu that is no ListMenu is left alone, without any report.
  if (auto* list = dynamic_cast<ListMenu*>(&menu)) list->ShowAt(point);
}

void CloseSubMenu(MenuBase& menu) {
  if (auto* list = dynamic_cast<ListMenu*>(&menu)) list->Dismiss();
}

void ShowInfoPanelOf(MenuBase& menu, const wxString& name, wxXmlNode* panel) {
  MenuBase* root = &menu;
  while (root->GetParentMenu()) root = root->GetParentMenu();
  if (auto* launcher = dynamic_cast<LauncherMenu*>(root)) launcher->ShowInfoPanel(name, panel);
}

}  // namespace zaq
