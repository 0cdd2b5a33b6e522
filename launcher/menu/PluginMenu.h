#pragma once
// The plug-in menu: "Manage Plug-ins" and a row per installed plug-in,
// made again at every showing. Clicking a plug-in opens its own settings;
// one without settings (or not found) shows its tray instead: Modify (the
// plug-in's information), Enable, Help (its document) and Disable. Rows
// never stay selected. UI thread only.
#include "launcher/menu/BuiltInMenus.h"

namespace zaq {

class PluginMenu final : public BuiltInMenu {
 public:
  static constexpr int MANAGE = 0x20001;
  static constexpr int MODIFY = 0x20002;
  static constexpr int ENABLE = 0x20003;
  static constexpr int HELP = 0x20004;
  static constexpr int DISABLE = 0x20005;
  static PluginMenu* Create(Helvar::UI::MenuBase* parent);

  // The rows are read again first.
  bool ShowAt(const Helvar::UI::Point& point) override;
  TrayMenu* CreateTray(Helvar::UI::View* parent, Helvar::UI::ItemBase* item) override;
  // The question before switching the plug-in `name` on or off, in the
  // catalog's words when they read the same arguments as the English ones.
  static wxString Question(bool enable, const wxString& name);
  bool OnItemSelect(Helvar::UI::ItemBase* item, bool select) override;

 private:
  using BuiltInMenu::BuiltInMenu;
  ~PluginMenu() override;
  void AddRows() override;
  bool RunCommand(int id, HLVRESULT& result) override;
  // Asks and switches the edited row's plug-in on or off; 1 when it
  // already is.
  HLVRESULT Switch(bool enable);
};

}  // namespace zaq
