/*
 * Runs a menu window: it builds the window and its views, fills them with items read from a menu
 * element, and keeps the item list, the views and the element in step. Loading moves each item's
 * element out of the menu's element into the item, so a save needs LinkNode before it and
 * BreakNode after it. Parent, selection and editing item are held by counted references. Destroy
 * undoes the links that keep menu, views and items alive; the destructor then releases what is
 * left.
 */
#include "helvar/api/MenuBase.h"

#include <wx/xml/xml.h>

#include "helvar/Log.h"
#include "helvar/api/ItemBase.h"
#include "helvar/api/ItemFormat.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "menu/MenuScrollAnimate.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

// The level of the z band the launcher's menus stand in.
constexpr int kMenuOrderZ = 1100;
constexpr std::uint32_t kScrollDuration = 400;

// Clears the field before releasing, so code that runs during the release finds null and not a
// dying object.
template <class T>
void ReleaseField(T*& field) {
  if (T* object = field) {
    field = nullptr;
    object->Release();
  }
}

}  // namespace

bool MenuBase::s_modified = false;

// A constructor cannot return a failure, so each created object is tested before use and the
// methods test the pointers again. SetSize and InsertItem, for instance, return false without a
// menu view.
MenuBase::MenuBase(MenuBase* parent, const Size& windowSize, const Rect& menuRect, const Size& margin,
                   const wchar_t* windowName)
    : dropTarget_(this),
      menuSize_{menuRect.width, menuRect.height},
      margin_(margin),
      virtualHeight_(0),
      itemPitch_(0),
      alignOffset_(0),
      scrolling_(false),
      pressScroll_{0, 0},
      currentScroll_{0, 0},
      pressPoint_{0, 0},
      velocityTick_(0),
      velocityDistance_(0),
      threshold_{0, 0, 0, 0},
      window_(nullptr),
      contentView_(nullptr),
      menuView_(nullptr),
      indicatorView_(nullptr),
      indicatorOffset_{0, 0},
      animator_(nullptr),
      scrollAnimation_(nullptr),
      parent_(nullptr),
      selection_(nullptr),
      editing_(nullptr),
      switchingSelection_(false),
      switchingEditing_(false),
      node_(nullptr),
      lastItemId_(0) {
  window_ = Window::CreateInstance(parent ? parent->window_ : nullptr, Point{0, 0}, Size{0, 0}, windowName,
                                   &HLV_MODULE);
  contentView_ = View::CreateInstance(Rect{0, 0, 0, 0}, L"Menu Content View", -1, nullptr, &HLV_MODULE);
  menuView_ = View::CreateInstance(menuRect, L"Menu View", -1, nullptr, &HLV_MODULE);
  animator_ = Animator::CreateInstance(nullptr, &HLV_MODULE);
  if (menuView_) scrollAnimation_ = new MenuScrollAnimate(kScrollDuration, menuView_);
  if (animator_ && scrollAnimation_) animator_->AddAnimate(scrollAnimation_, true);
  if (window_) {
    window_->SetSize(windowSize);
    window_->SetOrderZ(kMenuOrderZ);
    if (contentView_) window_->SetContentView(contentView_, true);
  }
  if (contentView_ && menuView_) contentView_->AddView(menuView_, 0);
  if (parent) {
    // A sub-menu keeps its parent alive until its own destructor runs, since Destroy leaves
    // parent_ alone.
    parent->AddRef();
    parent_ = parent;
  }
}

// The items are not handled here: Destroy has to run first, because its ClearMenu is what ends
// them. Deleting node_ frees only what is still attached to it, as loaded items own their elements
// themselves.
MenuBase::~MenuBase() {
  ReleaseField(selection_);
  ReleaseField(editing_);
  ReleaseField(parent_);
  ReleaseField(animator_);
  ReleaseField(scrollAnimation_);
  ReleaseField(indicatorView_);
  ReleaseField(menuView_);
  ReleaseField(contentView_);
  ReleaseField(window_);
  delete node_;
}

// Both base interfaces lead to IUnknown, so it is answered through the same one each time; callers
// may compare IUnknown pointers to tell whether two interfaces belong to one object.
HLVRESULT MenuBase::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IMessageHandler*>(this)},
                                {HLV_ID_IMessageHandler, static_cast<IMessageHandler*>(this)},
                                {HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)}});
}

HLVRESULT MenuBase::Destroy() {
  // The steps below drop references that may be the last ones, so the menu holds itself until the
  // function returns.
  Hold<IMessageHandler> self(this);
  if (menuView_) {
    menuView_->ClearView();
    // The concrete menu made the menu the view's handler: a cycle.
    menuView_->SetEventHandler(nullptr);
  }
  ClearMenu();
  // The window loses its message handler and drop target before it is destroyed, so its closing
  // messages no longer reach this menu.
  if (Window* window = window_) {
    window_ = nullptr;
    window->SetMessageHandler(nullptr);
    window->SetDropTarget(nullptr);
    window->Destroy();
  }
  if (Animator* animator = animator_) {
    animator_ = nullptr;
    animator->Destroy();
  }
  // Gives up one reference, which is why ItemBase::SetMenu calls Destroy on its old menu in place
  // of Release.
  return static_cast<HLVRESULT>(Release());
}

bool MenuBase::RequestIndicator(const Rect&) { return false; }

bool MenuBase::DiscardIndicator() { return false; }

void MenuBase::OnDragEnter() {}

void MenuBase::OnDragLeave() {}

// The argument is the item count after the change, and the call comes before items_ is altered:
// with three items, inserting passes 4, removing passes 2 and clearing passes 0.
void MenuBase::OnMenuChange(std::size_t) {}

bool MenuBase::SetSize(const Size& windowSize, const Rect& menuRect) {
  if (!window_ || !menuView_ || windowSize.width < 1 || windowSize.height < 1) return false;
  menuSize_ = Size{menuRect.width, menuRect.height};
  menuView_->SetRect(menuRect);
  window_->SetSize(windowSize);
  return true;
}

// The menu owns `node` once both checks have passed; when one of them fails, the caller keeps it
// and the current items stay. Passing the present element again is allowed and does not delete it.
bool MenuBase::Load(wxXmlNode* node) {
  if (!node) {
    Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"Menu node is absent.");
    return false;
  }
  if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != NODE::MENU) {
    Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"Invalid menu node.");
    return false;
  }
  ClearMenu();
  if (node != node_) {
    delete node_;
    node_ = node;
  }
  if (wxXmlNode* parent = node->GetParent()) parent->RemoveChild(node);
  // The children are collected first because an item detaches its element while loading, which
  // would cut a walk along GetNext short.
  std::vector<wxXmlNode*> children;
  for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) children.push_back(child);
  for (wxXmlNode* child : children) {
    // An item detaches its element while loading; one that cannot be
    // added gives it back at its place, so the next save still holds it.
    wxXmlNode* next = child->GetNext();
    ItemBase* item = CreateItem(this, child);
    // A child for which no item is made simply stays in the menu's element. On success items_
    // keeps the reference the new item came with.
    if (!item || LoadItem(item)) continue;
    if (item->GetNode() == child) {
      // The element must be taken from the item before Destroy, or it would be deleted along with
      // the item. `next` is still in place, as later children have not been loaded yet: with A, B,
      // C and a failing B, B goes back before C.
      item->ReleaseNode();
      if (next) {
        node->InsertChild(child, next);
      } else {
        node->AddChild(child);
      }
    }
    item->Destroy();
  }
  EnableDragDrop(true);
  return true;
}

// Adopts the caller's reference, where InsertItem adds one of its own, and leaves the layout to
// others.
bool MenuBase::LoadItem(ItemBase* item) {
  if (!item || !menuView_ || !item->GetView()) return false;
  if (Failed(menuView_->AddView(item->GetView(), 0))) return false;
  items_.push_back(item);
  return true;
}

// An index equal to the item count appends. The scroll position is handed to LayoutMenu so the
// menu stays where the user had scrolled it.
bool MenuBase::InsertItem(ItemBase* item, unsigned index) {
  if (!menuView_ || !item || !item->GetView() || index > items_.size()) return false;
  OnMenuChange(items_.size() + 1);
  if (Failed(menuView_->AddView(item->GetView(), 0))) return false;
  item->AddRef();
  items_.insert(items_.begin() + index, item);
  Point position;
  menuView_->GetScrollPosition(position);
  LayoutMenu(position);
  return true;
}

// The hold keeps the item valid while the selection, the view and the list let go of it. With
// `destroy` false only the menu's reference is dropped, so a caller with its own reference can go
// on using the item.
bool MenuBase::RemoveItem(ItemBase* item, bool destroy) {
  const unsigned index = GetItemIndex(item);
  if (!menuView_ || index == NO_INDEX) return false;
  Hold<IEventHandler> held(item);
  Point position;
  menuView_->GetScrollPosition(position);
  OnMenuChange(items_.size() - 1);
  Forget(item);
  menuView_->RemoveView(item->GetView());
  items_.erase(items_.begin() + index);
  if (destroy) {
    item->Destroy();
  } else {
    item->Release();
  }
  LayoutMenu(position);
  return true;
}

void MenuBase::Forget(ItemBase* item) {
  if (selection_ == item) ReleaseField(selection_);
  if (editing_ == item) ReleaseField(editing_);
}

// The scroll animation ends before the views change. The list is swapped out first, so calls that
// come back while items are being destroyed see an empty menu and cannot disturb the loop.
void MenuBase::ClearMenu() {
  if (animator_) animator_->End();
  ReleaseSelectionAndEditing();
  OnMenuChange(0);
  std::vector<ItemBase*> items;
  items.swap(items_);
  for (ItemBase* item : items) item->Destroy();
}

void MenuBase::ReleaseSelectionAndEditing() {
  ReleaseField(selection_);
  ReleaseField(editing_);
}

unsigned MenuBase::GetItemIndex(const ItemBase* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == item) return static_cast<unsigned>(i);
  }
  return NO_INDEX;
}

unsigned MenuBase::CountNonSystemItems() const {
  unsigned count = 0;
  for (const ItemBase* item : items_) count += item->IsSystem() ? 0 : 1;
  return count;
}

// A system item never goes, and neither does the last ordinary one: with one system item and two
// others, one of the two can be removed and then no more.
bool MenuBase::CanRemoveItem(const ItemBase& item) const { return !item.IsSystem() && CountNonSystemItems() > 1; }

// Refuses a place between two system items or after a system item at the end. For an ordinary item
// followed by two system ones, 0 and 1 are allowed, 2 and 3 are not.
bool MenuBase::CanInsertTo(unsigned index) const {
  if (index > items_.size()) return false;
  if (index == items_.size()) return items_.empty() || !items_.back()->IsSystem();
  return !(index > 0 && items_[index]->IsSystem() && items_[index - 1]->IsSystem());
}

wxXmlNode* MenuBase::LinkNode() {
  if (!node_) return nullptr;
  // Items go after the element's first remaining child (a leading
  // comment stays on top), each after the one before.
  wxXmlNode* anchor = node_->GetChildren();
  // With a comment left in the element and the items A and B, the result is comment, A, B. An item
  // without an element is passed over and the anchor stays.
  for (ItemBase* item : items_) {
    wxXmlNode* element = item->LinkNode();
    if (!element) continue;
    // Happens at most for the first element put into an empty menu; from then on that element is
    // the anchor.
    if (!anchor) {
      node_->InsertChild(element, nullptr);
    } else {
      node_->InsertChildAfter(element, anchor);
    }
    anchor = element;
  }
  return node_;
}

// Undoes LinkNode: each item takes its element back out, so deleting node_ or an item frees no
// element twice.
wxXmlNode* MenuBase::BreakNode() {
  if (!node_) return nullptr;
  for (ItemBase* item : items_) item->BreakNode();
  return node_;
}

// The Helvar:: prefix is needed here and below, as the bare name would find this member and call
// itself.
wxXmlNode* MenuBase::CreateItemNodeFromText(const wxString& text) { return Helvar::CreateItemNodeFromText(text); }

wxXmlNode* MenuBase::CreateItemNodeFromPath(const wxString& path) { return Helvar::CreateItemNodeFromPath(path); }

}  // namespace UI
}  // namespace Helvar
