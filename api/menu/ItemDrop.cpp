// How an item answers a drag over it and takes a drop on it: a sub-menu
// item takes items, paths and text into its menu, a folder item copies or
// moves files into its folder.
#include <wx/xml/xml.h>

#include "helvar/api/HostServices.h"
#include "helvar/api/ItemBase.h"
#include "helvar/api/ItemFormat.h"
#include "helvar/api/MenuBase.h"
#include "api/menu/NewItemEffect.h"

namespace Helvar {
namespace UI {

bool ItemBase::OpensChainOf(const ItemBase& item, const MenuBase* menu) {
  if (!item.menu_) return false;
  for (const MenuBase* chain = menu; chain; chain = chain->GetParentMenu())
    if (chain == item.menu_) return true;
  return false;
}

wxXmlNode* ItemBase::ReleaseWholeNode() {
  wxXmlNode* node = LinkNode();
  ForgetNodes();
  return node;
}

void ItemBase::ForgetNodes() {
  node_ = nullptr;
  if (!menu_) return;
  menu_->node_ = nullptr;
  for (ItemBase* item : menu_->items_) item->ForgetNodes();
}

DROP_RESULT ItemBase::GetDragEffect(std::uint32_t keys, std::uint32_t allowed, DROP_TYPE type,
                                    DROP_DATA data) const {
  if (!data.pointer) return DROP_RESULT_NONE;
  if (type_ == ITEM_TYPE::SUB_MENU) {
    if (type != DROP_TYPE_ITEM) return NewItemEffect(type, allowed);
    if (!(allowed & DROP_RESULT_MOVE) || data.item == this || OpensChainOf(*data.item, owner_))
      return DROP_RESULT_NONE;
    return DROP_RESULT_MOVE;
  }
  if (type_ == ITEM_TYPE::FOLDER && type == DROP_TYPE_PATHS) {
    if ((keys & DROP_KEY_CONTROL) && (allowed & DROP_RESULT_COPY)) return DROP_RESULT_COPY;
    if (allowed & DROP_RESULT_MOVE) return DROP_RESULT_MOVE;
  }
  return DROP_RESULT_NONE;
}

bool ItemBase::OnDrop(DROP_RESULT result, DROP_TYPE type, DROP_DATA data) {
  if (!data.pointer) return false;
  if (menu_) return menu_->OnDrop(result, type, data, MenuBase::NO_INDEX);
  if (type_ == ITEM_TYPE::FOLDER) {
    if (type != DROP_TYPE_PATHS || data.paths->empty()) return false;
    Window* window = owner_ ? owner_->GetWindow() : nullptr;
    if (result == DROP_RESULT_COPY) return Succeeded(PrivateCopyFiles(window, *data.paths, folder_));
    if (result == DROP_RESULT_MOVE) return Succeeded(PrivateMoveFiles(window, *data.paths, folder_));
    return false;
  }
  if (type_ != ITEM_TYPE::SUB_MENU || !owner_) return false;
  if (type == DROP_TYPE_ITEM && result == DROP_RESULT_MOVE) {
    ItemBase* moved = data.item;
    if (moved == this || OpensChainOf(*moved, owner_) || !moved->node_) return false;
    wxXmlNode* menu = GetMenuNode();
    if (!menu) return false;
    // An open sub-menu of the moved item holds part of its element: all of
    // it goes, or the next save would lose the sub-menu's items.
    menu->AddChild(moved->ReleaseWholeNode());
    return true;
  }
  if (type == DROP_TYPE_PATHS && result == DROP_RESULT_LINK) {
    wxXmlNode* menu = GetMenuNode();
    if (!menu || data.paths->empty()) return false;
    for (const wxString& path : *data.paths) menu->AddChild(MenuBase::CreateItemNodeFromPath(path));
    return true;
  }
  if (type == DROP_TYPE_TEXT && result == DROP_RESULT_COPY) {
    wxXmlNode* menu = GetMenuNode();
    if (!menu) return false;
    menu->AddChild(MenuBase::CreateItemNodeFromText(*data.text));
    return true;
  }
  return false;
}

}  // namespace UI
}  // namespace Helvar
