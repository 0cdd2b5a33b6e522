#pragma once
// The one-row list beside the launcher menu's item being edited: its row
// "Modify" opens the item settings of that item, and its tray's commands
// act on that item too. UI thread only.
#include "launcher/menu/ListMenu.h"

namespace zaq {

class EditMenu final : public ListMenu {
 public:
  // One reference, the caller's; null when no window or animator could be
  // made. Without a theme the list stays empty.
  static EditMenu* Create(Helvar::UI::MenuBase* parent);

  bool OnItemSelect(Helvar::UI::ItemBase* item, bool select) override;
  // The parent's command on the parent's edited item; 1 without parent.
  HLVRESULT OnCommand(int id) override;

 private:
  using ListMenu::ListMenu;
  ~EditMenu() override;
};

}  // namespace zaq
