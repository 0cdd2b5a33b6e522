/*
 * Keeps at most one selected and one edited item for a menu, each pinned by a reference the menu
 * holds, and runs the edit commands. Starting one state asks the other to end first. OnCommand
 * takes its item from editing_, so a command does nothing until OnItemEdit has accepted an item.
 * Adding goes through InsertNewItem, while moving runs a drag that removes the original once a
 * replacement has landed.
 */
#include <wx/xml/xml.h>

#include "helvar/api/HostServices.h"
#include "helvar/api/IconShopConfig.h"
#include "helvar/api/ItemBase.h"
#include "helvar/api/ItemFormat.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/Window.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

constexpr std::uint32_t kLauncherLocked = 0x2;
// The drag loop's answer after a drop.
constexpr HLVRESULT kDragDropped = 0x00040100;

}  // namespace

bool MenuBase::OnItemSelect(ItemBase* item, bool select) {
  if (select) {
    if (item == selection_) return true;
    if (editing_) editing_->Edit(false);
    if (ItemBase* previous = selection_) {
      // Should Select(false) report back to this method, the flag makes the deselect branch skip
      // its release; without it the one reference would be released twice.
      switchingSelection_ = true;
      previous->Select(false);
      switchingSelection_ = false;
      selection_ = nullptr;
      previous->Release();
    }
    if (item) item->AddRef();
    selection_ = item;
  } else if (item == selection_ && !switchingSelection_ && selection_) {
    selection_ = nullptr;
    item->Release();
  }
  return true;
}

bool MenuBase::OnItemEdit(ItemBase* item, bool edit) {
  if (!edit) {
    if (item == editing_ && !switchingEditing_ && editing_) {
      editing_ = nullptr;
      item->Release();
    }
    return true;
  }
  // This comes before the same-item test, so a locked launcher refuses even the item already being
  // edited. Ending an edit is not refused.
  if ((PrivateGetLauncherState() & kLauncherLocked) != 0 || (item && item->IsSystem())) {
    PrivateWarning(window_, nullptr);
    return false;
  }
  if (item == editing_) return true;
  if (selection_) selection_->Select(false);
  if (ItemBase* previous = editing_) {
    switchingEditing_ = true;
    previous->Edit(false);
    switchingEditing_ = false;
    editing_ = nullptr;
    previous->Release();
  }
  if (item) item->AddRef();
  editing_ = item;
  return true;
}

HLVRESULT MenuBase::OnCommand(int id) {
  ItemBase* item = editing_;
  if (!item) return 1;
  Hold<IMessageHandler> self(this);
  Hold<IEventHandler> held(item);
  // Ending the edit can drop the menu's reference through OnItemEdit, hence the holds above.
  item->Edit(false);
  if ((PrivateGetLauncherState() & kLauncherLocked) != 0) {
    PrivateWarning(window_, nullptr);
    return E_FAIL;
  }
  bool done = false;
  switch (id) {
    case COMMAND_ADD: {
      const unsigned index = GetItemIndex(item);
      done = index != NO_INDEX && DoAddItem(index);
      break;
    }
    case COMMAND_MODIFY: {
      const HLVRESULT result = DoModifyItem(item);
      // The dialog returned false: neither a warning nor the modified flag follows.
      if (result == S_FALSE) return 1;
      done = Succeeded(result);
      break;
    }
    case COMMAND_MOVE:
      if (item->IsSystem() || items_.empty() || CountNonSystemItems() < 2) break;
      // The modified flag is the taking menu's to set.
      return Succeeded(DoMoveItem(item)) ? S_OK : E_FAIL;
    case COMMAND_REMOVE:
      done = CanRemoveItem(*item) && RemoveItem(item, true);
      break;
    default:
      return 1;
  }
  if (!done) {
    PrivateWarning(window_, nullptr);
    return E_FAIL;
  }
  s_modified = true;
  return S_OK;
}

bool MenuBase::DoAddItem(unsigned index) { return InsertNewItem(CreateItemNodeFromText("Unknown"), index); }

// The caller hands the element over: unless the new item took it, it is deleted here, whether or
// not the insert works.
bool MenuBase::InsertNewItem(wxXmlNode* node, unsigned index) {
  ItemBase* item = CreateItem(this, node);
  if (!item) {
    delete node;
    return false;
  }
  // An item that did not take the element leaves it to us.
  wxXmlNode* left = item->GetNode() == node ? nullptr : node;
  // The leftover element is worked out before this call, as the item may be gone after Release or
  // Destroy.
  const bool inserted = InsertItem(item, index);
  if (inserted) {
    item->Release();
  } else {
    item->Destroy();
  }
  delete left;
  return inserted;
}

HLVRESULT MenuBase::DoModifyItem(ItemBase* item) {
  wxXmlNode* node = item->GetNode();
  if (!node) return E_FAIL;
  // The dialog runs a nested loop; the item must outlive it.
  Hold<IEventHandler> held(item);
  IconShopConfig config;
  wxString ns;
  item->GetIconInfo(config, ns);
  const ItemBase::TYPE before = item->GetType();
  if (!PrivateIconSettingDialog(window_, config, ns, *node)) return S_FALSE;
  item->Update();
  if (item->GetType() != before || item->GetType() == ITEM_TYPE::FOLDER) item->SetMenu(nullptr);
  return S_OK;
}

HLVRESULT MenuBase::DoMoveItem(ItemBase* item) {
  Hold<IEventHandler> held(item);
  DROP_DATA data;
  data.item = item;
  DROP_RESULT effect = DROP_RESULT_NONE;
  // Only a move is offered. A cancelled drag leaves the item in place and still returns S_OK
  // unless the call itself failed.
  const HLVRESULT result = DragDropItem(item, DROP_RESULT_MOVE, DROP_TYPE_ITEM, data, &effect);
  if (Failed(result)) return result;
  // A drop on this same menu has already inserted the replacement.
  if (result == kDragDropped && effect == DROP_RESULT_MOVE) RemoveItem(item, true);
  return S_OK;
}

}  // namespace UI
}  // namespace Helvar
