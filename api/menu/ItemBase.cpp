/*
 * Ties a button to one XML element of a menu: Load reads the element into the item's fields and
 * takes ownership of it, and clicks are turned into requests to the owning menu. The item keeps a
 * counted reference to that menu, which in turn lists the item, so Destroy has to drop it to break
 * the cycle. An open sub-menu holds its own element apart from the item's. LinkNode joins the
 * pieces into one tree for saving, and BreakNode must take them apart again afterwards.
 */
#include "helvar/api/ItemBase.h"

#include <wx/xml/xml.h>

#include "helvar/api/ItemFormat.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

constexpr std::int32_t LBUTTON_UP = 514;

// RemoveChild unlinks the node without deleting it, so whoever calls this is left owning it.
void Detach(wxXmlNode* node) {
  if (wxXmlNode* parent = node->GetParent()) parent->RemoveChild(node);
}

}  // namespace

ItemBase::ItemBase()
    : type_(ITEM_TYPE::ACTION),
      action_(0),
      extra_(0),
      owner_(nullptr),
      menu_(nullptr),
      loader_(nullptr),
      node_(nullptr) {}

ItemBase::~ItemBase() {
  DestroyIconLoader();
  SetMenu(nullptr);
  if (MenuBase* owner = owner_) {
    owner_ = nullptr;
    owner->Release();
  }
  delete node_;
}

// The new owner is referenced before the old one is released, so passing the same menu again
// cannot drop its last reference.
bool ItemBase::Create(const Rect& rect, MenuBase* owner, int id, MODULE* module) {
  if (owner) owner->AddRef();
  if (owner_) owner_->Release();
  owner_ = owner;
  return ButtonBase::Create(rect, L"Item View", id, module);
}

// Each field is cleared before its object is let go, so a call that comes back into the item finds
// null. The element stays with the item until the destructor or ReleaseNode.
HLVRESULT ItemBase::Destroy() {
  if (MenuBase* owner = owner_) {
    owner_ = nullptr;
    owner->Release();
  }
  SetMenu(nullptr);
  DestroyIconLoader();
  return ButtonBase::Destroy();
}

void ItemBase::DestroyIconLoader() {
  if (IconLoader* loader = loader_) {
    loader_ = nullptr;
    loader->Destroy();
  }
}

// The item takes its own reference, so the caller keeps the one it has. The old menu gets Destroy,
// which closes its window and ends by releasing that reference; the new menu is already in place
// by then.
void ItemBase::SetMenu(MenuBase* menu) {
  if (menu == menu_) return;
  if (menu) menu->AddRef();
  MenuBase* old = menu_;
  menu_ = menu;
  if (old) old->Destroy();
}

// Takes ownership of the element. Without the check for the same pointer, setting the current
// element again would delete it and keep the dangling pointer.
void ItemBase::SetNode(wxXmlNode* node) {
  if (node == node_) return;
  delete node_;
  node_ = node;
}

wxXmlNode* ItemBase::ReleaseNode() {
  wxXmlNode* node = node_;
  node_ = nullptr;
  return node;
}

bool ItemBase::OnSelect(bool select) { return owner_ && owner_->OnItemSelect(this, select); }

// The view is disabled while the item is being edited, and only once the owner has agreed.
bool ItemBase::OnEdit(bool edit) {
  if (!owner_ || !owner_->OnItemEdit(this, edit)) return false;
  if (View* view = GetView()) view->Enable(!edit);
  return true;
}

HLVRESULT ItemBase::HandleEvent(Event& event) {
  // Selecting may open a sub-menu or run a box that drops other references.
  Hold<IEventHandler> self(this);
  if (event.type == EVENT::CONTEXT_MENU) {
    if (Succeeded(Edit(GetState() != EDITING))) return S_OK;
  } else if (event.type == LBUTTON_UP) {
    if (Succeeded(Select(GetState() != SELECTED))) return S_OK;
    // For a view with the ID -1 a button release ends here even when the selection was refused;
    // other views pass it on to the button.
    if (GetView() && GetView()->GetID() == -1) return S_OK;
  }
  return ButtonBase::HandleEvent(event);
}

// Everything is read before anything is changed, so on false the item keeps its old state and the
// caller still owns `node`.
bool ItemBase::Load(wxXmlNode* node, const wxString& ns) {
  ItemValues values;
  if (!ReadItemElement(node, ns, values)) return false;
  namespace_ = ns;
  type_ = values.type;
  name_ = values.name;
  DestroyIconLoader();
  if (owner_) loader_ = owner_->CreateIconLoader(this, values.normal, values.hover, values.press);
  folder_ = values.folder;
  extra_ = values.extra;
  action_ = values.action;
  command_ = values.command;
  // Has to come before SetNode, which deletes the previous element and with it any node still
  // attached below.
  Detach(node);
  SetNode(node);
  return true;
}

// The new loader is made first, so a failure leaves the present icons in use.
bool ItemBase::SetIcon(const wxString& normal, const wxString& hover, const wxString& press) {
  IconLoader* loader = owner_ ? owner_->CreateIconLoader(this, normal, hover, press) : nullptr;
  if (!loader) return false;
  DestroyIconLoader();
  loader_ = loader;
  return true;
}

bool ItemBase::SetIcon(const Bitmap& normal, const Bitmap& hover, const Bitmap& press) {
  if (!owner_) return false;
  // A loader that is still loading is not reused for ready-made bitmaps; it is replaced by a new
  // one, as if there were none.
  if (!loader_ || loader_->GetLoadState() == IconLoader::LOADING) {
    IconLoader* loader = owner_->CreateIconLoader(this, wxString(), wxString(), wxString());
    if (!loader) return false;
    DestroyIconLoader();
    loader_ = loader;
  }
  return loader_->Set(normal, hover, press, Bitmap());
}

// The result can be `fallback` itself, so it must not be used after that bitmap is gone.
const Bitmap& ItemBase::GetIcon(IconLoader::ICON_STATE state, const Bitmap& fallback) {
  return loader_ ? loader_->Get(state, fallback) : fallback;
}

bool ItemBase::Update() {
  if (wxXmlNode* node = ReleaseNode()) {
    // Load takes the element over again; a failed load leaves it to us.
    if (!Load(node, namespace_)) SetNode(node);
  }
  return Redraw();
}

bool ItemBase::Redraw() { return GetView() && Succeeded(GetView()->Invalidate()); }

// May change the element: a sub-menu item without a menu gets one, and an empty menu gets a
// placeholder item, which the next save then contains.
wxXmlNode* ItemBase::GetMenuNode() {
  if (!node_) return nullptr;
  wxXmlNode* menu = ItemNode::FindChild(*node_, NODE::MENU);
  if (!menu && type_ == ITEM_TYPE::SUB_MENU) menu = ItemNode::FindOrCreateChild(*node_, NODE::MENU);
  // A sub-menu never opens empty.
  if (menu && !menu->GetChildren() && owner_) menu->AddChild(CreateItemNodeFromText("Unknown"));
  return menu;
}

wxXmlNode* ItemBase::GetFolderNode() {
  if (!node_) return nullptr;
  if (type_ == ITEM_TYPE::FOLDER) return ItemNode::FindOrCreateChild(*node_, NODE::FOLDER);
  return ItemNode::FindChild(*node_, NODE::FOLDER);
}

wxXmlNode* ItemBase::GetPanelNode() const { return node_ ? ItemNode::FindChild(*node_, NODE::PANEL) : nullptr; }

// MenuBase::Load took the sub-menu's element out of its parent, so it is added back here. Without
// BreakNode in between, a second call would add it again.
wxXmlNode* ItemBase::LinkNode() {
  if (!node_) return nullptr;
  if (menu_) {
    if (wxXmlNode* sub = menu_->LinkNode()) node_->AddChild(sub);
  }
  return node_;
}

wxXmlNode* ItemBase::BreakNode() {
  if (!node_) return nullptr;
  Detach(node_);
  if (menu_) {
    if (wxXmlNode* sub = menu_->BreakNode()) Detach(sub);
  }
  return node_;
}

}  // namespace UI
}  // namespace Helvar
