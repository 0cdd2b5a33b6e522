#pragma once
// The base of every launcher-menu item: a button bound to one `item`
// element of the launcher layout. It reads its type, caption, icon paths,
// action or folder from the element and owns the element while it lives
// (detached from the layout tree; LinkNode puts it back for a save). It
// tells its owning menu when it is selected or edited and holds the
// sub-menu the concrete class opens from it. Concrete items draw it and
// supply the reference count. UI thread only.
#include <cstdint>

#include <wx/string.h>

#include "helvar/api/IconLoader.h"
#include "helvar/api/MenuDrop.h"
#include "helvar/api/hlv1api_export.h"
#include "helvar/ui/ButtonBase.h"

class wxXmlNode;

namespace Helvar {

struct IconShopConfig;

namespace UI {

class MenuBase;

class HLV1API_EXPORT ItemBase : public ButtonBase {
 public:
  // 0 action item, 1 sub-menu, 2 folder; bit 24 marks the built-in
  // (system) items the program makes in code: 0x1000000 a command,
  // 0x1000001 to 0x1000004 its setting, option, plug-in and help menus.
  using TYPE = std::uint32_t;
  static constexpr TYPE SYSTEM_BIT = 0x1000000;

  // A right click (123) toggles editing, a left release (514) selection;
  // each is consumed when the change is accepted (a refused selection of
  // an item whose view has the id -1 too). The rest is the button's.
  HLVRESULT HandleEvent(Event& event) override;
  // Lets go of the owner, destroys the sub-menu and the icon loader, then
  // tears the button down (consuming the list's reference).
  HLVRESULT Destroy() override;
  // Forward to the owner's OnItemSelect / OnItemEdit; false without owner.
  // An accepted edit disables the view until editing ends.
  bool OnSelect(bool select) override;
  bool OnEdit(bool edit) override;
  ~ItemBase() override;
  // Reads an `item` element (for the icon namespace `ns`) and takes it
  // over, detached from its parent; the previous element is deleted. False
  // with nothing changed for a null element or one not named "item".
  virtual bool Load(wxXmlNode* node, const wxString& ns);
  // Describes the item's icon for the launcher-item settings dialog.
  virtual void GetIconInfo(IconShopConfig& config, wxString& ns) = 0;
  // How the item answers a drag over it, and takes a drop on it.
  virtual DROP_RESULT GetDragEffect(std::uint32_t keys, std::uint32_t allowed, DROP_TYPE type,
                                    DROP_DATA data) const;
  virtual bool OnDrop(DROP_RESULT result, DROP_TYPE type, DROP_DATA data);

  TYPE GetType() const { return type_; }
  void SetType(TYPE type) { type_ = type; }
  bool IsSystem() const { return (type_ & SYSTEM_BIT) != 0; }
  // Sub-menus, folders and the built-in menus.
  bool IsMenu() const { return (type_ & 0xFFFFFF) != 0; }
  const wxString& GetNamespace() const { return namespace_; }
  // The setters change the fields only, never the element.
  const wxString& GetName() const { return name_; }
  void SetName(const wxString& name) { name_ = name; }
  const wxString& GetFolder() const { return folder_; }
  void SetFolder(const wxString& folder) { folder_ = folder; }
  std::int32_t GetAction() const { return action_; }
  const wxString& GetCommand() const { return command_; }
  void SetAction(std::int32_t type, const wxString& command) {
    action_ = type;
    command_ = command;
  }
  // The action's or the folder's flag bits.
  std::uint32_t GetExtra() const { return extra_; }
  void SetExtra(std::uint32_t extra) { extra_ = extra; }
  // Borrowed.
  MenuBase* GetOwner() const { return owner_; }
  // The sub-menu opened from this item (borrowed), or null.
  MenuBase* GetMenu() const { return menu_; }
  // The item takes a reference on `menu` (null allowed) and destroys the
  // sub-menu it held before.
  void SetMenu(MenuBase* menu);
  // The owned element (borrowed), or null.
  wxXmlNode* GetNode() const { return node_; }
  // Takes `node` over (null allowed), deleting the element held before
  // unless it is the same one.
  void SetNode(wxXmlNode* node);
  // Gives the element up to the caller without deleting it.
  wxXmlNode* ReleaseNode();

  // A new loader for the three image paths, made by the owner; replaces
  // the old one. False without owner or when none is made.
  bool SetIcon(const wxString& normal, const wxString& hover, const wxString& press);
  // Shows these bitmaps as the icon (a loader is made when the item has
  // none or its loader is busy). False without owner or loader.
  bool SetIcon(const Bitmap& normal, const Bitmap& hover, const Bitmap& press);
  // The icon of `state` once loaded; until then (and without a loader)
  // `fallback`, and the first call starts the load. The result refers to
  // the loader's icon or to `fallback`.
  const Bitmap& GetIcon(IconLoader::ICON_STATE state, const Bitmap& fallback);
  // Reads the element again (an element that no longer loads leaves the
  // item as it was) and repaints; false without view.
  bool Update();
  // False without view.
  bool Redraw();
  // For a save: puts the open sub-menu's element back under this item's
  // element and answers that element (null without one). BreakNode
  // detaches it again. Both borrowed.
  wxXmlNode* LinkNode();
  wxXmlNode* BreakNode();

 protected:
  ItemBase();
  // Stores the owner (referenced) and makes the button's view; the menu
  // adds the view to its menu view.
  bool Create(const Rect& rect, MenuBase* owner, int id, MODULE* module);
  // The element's `menu` (made for a sub-menu item; given one "Unknown"
  // item when empty and the item has an owner), `folder` (made for a
  // folder item) and `panel` (found only) children; null when absent.
  // Borrowed.
  wxXmlNode* GetMenuNode();
  wxXmlNode* GetFolderNode();
  wxXmlNode* GetPanelNode() const;

 private:
  // A drop hands an item's element and open sub-menu to another item.
  friend class MenuBase;

  void DestroyIconLoader();
  // Whether `item`'s open sub-menu is `menu` or one of its parent menus:
  // moving it there would put the menu inside itself.
  static bool OpensChainOf(const ItemBase& item, const MenuBase* menu);
  // The element with the elements of every open sub-menu below linked back
  // in, given up by the items and menus that held them (the caller owns it).
  wxXmlNode* ReleaseWholeNode();
  void ForgetNodes();

  TYPE type_;
  wxString namespace_;
  wxString name_;
  wxString folder_;
  std::int32_t action_;
  std::uint32_t extra_;
  wxString command_;
  MenuBase* owner_;
  MenuBase* menu_;
  IconLoader* loader_;
  wxXmlNode* node_;
};

}  // namespace UI
}  // namespace Helvar
