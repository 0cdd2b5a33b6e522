#pragma once
// The theme's menus whose rows are made in code: the settings menu of the
// launcher's "Settings" item, and the option and help menus it leads to.
// A row of a built-in command reaches the menu as that command; a row of a
// built-in menu type opens that menu beside it. UI thread only.
#include "launcher/menu/ListMenu.h"

namespace zaq {

// The ids of the rows' commands, local to each menu.
namespace BUILT_IN {
constexpr std::uint32_t COMMAND_ROW = 0x1000000;
constexpr std::uint32_t OPTION_MENU = 0x1000002;
constexpr std::uint32_t PLUGIN_MENU = 0x1000003;
constexpr std::uint32_t HELP_MENU = 0x1000004;
}  // namespace BUILT_IN

// The base of the menus below: each first carries out its own command,
// then lets the list handle the edit tray's.
class BuiltInMenu : public ListMenu {
 public:
  HLVRESULT OnCommand(int id) override;

 protected:
  using ListMenu::ListMenu;
  // The menu's own command. True when `result` is the whole answer;
  // false lets the list go on with the id.
  virtual bool RunCommand(int id, HLVRESULT& result) = 0;
  // Gives a new menu its rows; a menu without window or animator is
  // destroyed instead (false).
  static bool Complete(BuiltInMenu* menu);
  // The rows, made while a theme is current.
  virtual void AddRows() = 0;
};

// "Option", "Help", "Logout".
class SettingMenu final : public BuiltInMenu {
 public:
  static constexpr int LOGOUT = 0x20001;
  static SettingMenu* Create(Helvar::UI::MenuBase* parent);

 private:
  using BuiltInMenu::BuiltInMenu;
  ~SettingMenu() override;
  void AddRows() override;
  bool RunCommand(int id, HLVRESULT& result) override;
};

// The theme chooser and the pages of the preferences.
class OptionMenu final : public BuiltInMenu {
 public:
  static constexpr int GENERAL = 0x20001;
  static constexpr int SWITCH_THEME = 0x20002;
  static constexpr int APPEARANCE = 0x20003;
  static constexpr int GRAPHICS = 0x20004;
  static constexpr int SOUNDS = 0x20005;
  static constexpr int PLUGINS = 0x20006;
  static OptionMenu* Create(Helvar::UI::MenuBase* parent);

 private:
  using BuiltInMenu::BuiltInMenu;
  ~OptionMenu() override;
  void AddRows() override;
  bool RunCommand(int id, HLVRESULT& result) override;
};

// The user guide and the about box.
class HelpMenu final : public BuiltInMenu {
 public:
  static constexpr int USER_GUIDE = 0x20001;
  static constexpr int ABOUT = 0x20002;
  static HelpMenu* Create(Helvar::UI::MenuBase* parent);

 private:
  using BuiltInMenu::BuiltInMenu;
  ~HelpMenu() override;
  void AddRows() override;
  bool RunCommand(int id, HLVRESULT& result) override;
};

}  // namespace zaq
