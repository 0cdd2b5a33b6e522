#pragma once
// The base of every launcher menu: a framework window with a column of item
// buttons loaded from a `menu` element of the launcher layout, laid out as
// an endless (circular) list. It scrolls by dragging, flinging, the wheel
// and animated focusing, keeps one selected and one edited item, runs an
// item's action, carries out the edit tray's commands, takes drops and
// re-links its items' elements for a save.
//
// The concrete menu installs the menu as its window's message handler and
// as the menu view's event handler, sets the menu view's scroll range,
// makes items (CreateItem) and icon loaders (CreateIconLoader) and supplies
// the reference count. UI thread only.
#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "helvar/Event.h"
#include "helvar/IDropTarget.h"
#include "helvar/IMessageHandler.h"
#include "helvar/ObjectTemplates.h"
#include "helvar/api/MenuDrop.h"
#include "helvar/api/hlv1api_export.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"

class wxXmlNode;

namespace Helvar {

class IDropTargetHelper;

namespace UI {

class Animator;
class IconLoader;
class ItemBase;
class MenuScrollAnimate;
class View;
class Window;

class HLV1API_EXPORT MenuBase : public IMessageHandler, public IEventHandler {
 public:
  enum HIT_TYPE : std::int32_t { HIT_NONE = 0, HIT_ITEM = 1, HIT_BEFORE = 2, HIT_AFTER = 3 };
  enum FOCUS_ALIGN : std::int32_t { FOCUS_CENTER = 0, FOCUS_TOP = 1, FOCUS_BOTTOM = 2 };
  // The edit tray's commands (OnCommand).
  enum COMMAND : std::int32_t {
    COMMAND_ADD = 0x10001,
    COMMAND_MODIFY = 0x10002,
    COMMAND_MOVE = 0x10003,
    COMMAND_REMOVE = 0x10004,
  };
  static constexpr unsigned NO_INDEX = 0xFFFFFFFF;

  // The menu's drop target, held by the menu's window; its references are
  // the menu's. Not reachable through the menu's QueryInterface.
  class HLV1API_EXPORT DropTarget : public InnerT<IDropTarget, &HLV_ID_IDropTarget> {
   public:
    explicit DropTarget(MenuBase* menu);
    ~DropTarget() override;
    HLVRESULT DragEnter(IDataObject* data, std::uint32_t keys, Point point, std::uint32_t* effect) override;
    HLVRESULT DragOver(std::uint32_t keys, Point point, std::uint32_t* effect) override;
    HLVRESULT DragLeave() override;
    HLVRESULT Drop(IDataObject* data, std::uint32_t keys, Point point, std::uint32_t* effect) override;

    // Hit 0, no index, no keys; hides the indicator.
    void ResetState();
    void ResetData();
    // The dragged data from `object`: this process's dragged item, else
    // paths, else text (empty while another program's drag moves).
    void ReadData(IDataObject* object);

    MenuBase* const menu;
    HIT_TYPE hitType;
    unsigned hoverIndex;
    std::uint32_t keyState;
    DROP_RESULT effect;
    DROP_TYPE dataType;
    DROP_DATA data;
    wxArrayString* pathList;  // owned, made on first use
    wxString* text;           // owned, made on first use
    IDropTargetHelper* dragImage;  // one reference, may be null
  };

  // Answers HLV_ID_IUnknown and HLV_ID_IMessageHandler with the menu,
  // HLV_ID_IEventHandler with its event-handler part.
  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  // The concrete menu's count, shared by both interface parts.
  std::uint32_t AddRef() override = 0;
  std::uint32_t Release() override = 0;
  // Drag scrolling from the window's mouse messages; every message then
  // goes to the window's own handling (a button-up that ends a drag scroll
  // is consumed, so the item under it sees no click).
  HLVRESULT HandleMessage(UINT message, WPARAM w, LPARAM l) override;
  // Tears the menu down (items, window, animator) and drops the caller's
  // reference.
  virtual HLVRESULT Destroy();
  // The concrete menu's indicator beside the item that opened a sub-menu.
  virtual bool RequestIndicator(const Rect& rect);
  virtual bool DiscardIndicator();
  // Loads the items of a `menu` element, which the menu takes over
  // (detached from its parent); then accepts drops. False, with the menu
  // left empty, for a null element or one not named "menu".
  virtual bool Load(wxXmlNode* node);
  // Makes and loads one item of `owner` from an item element (the item
  // then owns it), with one reference for the caller; null when none.
  virtual ItemBase* CreateItem(MenuBase* owner, wxXmlNode* node) = 0;
  // The icon loader of an item's view, owned by the caller.
  virtual IconLoader* CreateIconLoader(ItemBase* item, const wxString& normal, const wxString& hover,
                                       const wxString& press) = 0;
  virtual void OnDragEnter();
  virtual void OnDragLeave();
  // Takes a drop at `index` (NO_INDEX: the end).
  virtual bool OnDrop(DROP_RESULT result, DROP_TYPE type, DROP_DATA data, unsigned index);
  // How the menu answers a drag at `index` (NO_INDEX: anywhere).
  virtual DROP_RESULT GetDragEffect(std::uint32_t keys, std::uint32_t allowed, DROP_TYPE type, DROP_DATA data,
                                    unsigned index) const;
  // Bookkeeping of the one selected and the one edited item; whether the
  // change is accepted.
  virtual bool OnItemSelect(ItemBase* item, bool select);
  virtual bool OnItemEdit(ItemBase* item, bool edit);
  // Called before every change of the item count.
  virtual void OnMenuChange(std::size_t count);
  // The edit tray's commands on the edited item: 0 done, 1 nothing to do
  // or cancelled, E_FAIL refused (with the warning).
  virtual HLVRESULT OnCommand(int id);
  virtual ~MenuBase();

  // Commands of the item buttons (273), the menu view's scrolling (277)
  // and the wheel (522); everything goes on to the menu view.
  HLVRESULT HandleEvent(Event& event) override;

  // False without window or menu view, or for a window side below 1.
  bool SetSize(const Size& windowSize, const Rect& menuRect);
  // Inserts at `index` (before the item there) taking a reference of its
  // own, and lays the menu out again. False without item or menu view, or
  // past the end.
  bool InsertItem(ItemBase* item, unsigned index);
  // Takes the item out and destroys it (`destroy`) or drops the list's
  // reference; lays the menu out again. False when it is not in the list.
  bool RemoveItem(ItemBase* item, bool destroy);
  // Drops (true) are accepted on the menu's window; false without window
  // or when the window refuses.
  bool EnableDragDrop(bool enable);
  // The picture shown between items while a drag hovers there; true when
  // the indicator view exists.
  bool SetDragDropIndicator(const Bitmap& image, const Point& offset);
  // Starts a drag of `data` from the menu's window; the drag loop's result.
  HLVRESULT DragDropItem(ItemBase* item, std::uint32_t allowed, DROP_TYPE type, DROP_DATA data,
                         DROP_RESULT* effect);
  // The menu's element with every item's element linked back in, for a
  // save, and detached again (the items own them once more). Null without
  // an element. Borrowed.
  wxXmlNode* LinkNode();
  wxXmlNode* BreakNode();

  // Item elements made from dropped or typed data; the caller owns them.
  static wxXmlNode* CreateItemNodeFromText(const wxString& text);
  static wxXmlNode* CreateItemNodeFromPath(const wxString& path);

  // The launcher layout has changed and must be saved.
  static bool s_modified;
  static void MarkModified(bool modified) { s_modified = modified; }
  static bool IsModified() { return s_modified; }

  // All borrowed.
  Window* GetWindow() const { return window_; }
  View* GetContentView() const { return contentView_; }
  View* GetMenuView() const { return menuView_; }
  MenuBase* GetParentMenu() const { return parent_; }
  ItemBase* GetSelection() const { return selection_; }
  ItemBase* GetEditing() const { return editing_; }
  const Size& GetMenuSize() const { return menuSize_; }
  const Size& GetMargin() const { return margin_; }
  int GetVirtualHeight() const { return virtualHeight_; }
  int GetItemPitch() const { return itemPitch_; }
  unsigned GetItemCount() const { return static_cast<unsigned>(items_.size()); }
  // Null past the end. Borrowed.
  ItemBase* GetItem(unsigned index) const { return index < items_.size() ? items_[index] : nullptr; }
  // NO_INDEX when absent.
  unsigned GetItemIndex(const ItemBase* item) const;
  bool IsSwitchingSelection() const { return switchingSelection_; }
  bool IsSwitchingEditing() const { return switchingEditing_; }
  int NewItemID() { return ++lastItemId_; }

  MenuBase(const MenuBase&) = delete;
  MenuBase& operator=(const MenuBase&) = delete;

 protected:
  // Makes the window (a child of the parent menu's), its content view
  // "Menu Content View", the menu view "Menu View" at `menuRect`, the
  // animator and its scroll animation; the window stands in z band 1100.
  // Takes a reference on the parent menu.
  MenuBase(MenuBase* parent, const Size& windowSize, const Rect& menuRect, const Size& margin,
           const wchar_t* windowName);

  // Appends an item, whose creation reference becomes the list's; false
  // (the caller destroys the item) without item or menu view.
  bool LoadItem(ItemBase* item);
  // Ends the animation, lets go of selection and editing and destroys
  // every item.
  void ClearMenu();
  // 0xFFFFFFFF for an item without a runnable action; otherwise bit 0 asks
  // for confirmation, bit 1 keeps the launcher shown (the action's flags,
  // or Control held now).
  std::uint32_t GetItemActionEffect(ItemBase* item);
  // Runs the item's action (after the confirmation that effect bit 0
  // asks for) and dismisses the launcher unless bit 1 is set or nothing was
  // done. 1 when the user declined; the execute result otherwise; E_FAIL
  // without a runnable action.
  HLVRESULT ExecuteItemAction(ItemBase* item, std::uint32_t effect);
  // Hides the launcher once the current input has been handled.
  void DismissLauncher();
  // Scrolls over 250 ms so that `item` stands as asked (centre: the shorter
  // way round); a null item only lays the menu out again.
  bool FocusItem(ItemBase* item, FOCUS_ALIGN align);
  // Places the item views for the scroll position `position`, which is
  // wrapped into the column's period in place.
  void LayoutMenu(Point& position);
  // The hit of a point in menu-view coordinates and the item's index.
  HIT_TYPE DoHitTest(const Point& point, unsigned& index) const;

 private:
  friend class DropTarget;
  friend class ItemBase;

  bool CanRemoveItem(const ItemBase& item) const;
  bool CanInsertTo(unsigned index) const;
  unsigned CountNonSystemItems() const;
  HLVRESULT DoModifyItem(ItemBase* item);
  bool DoAddItem(unsigned index);
  // Makes an item of this menu from a detached element and inserts it at
  // `index`; the element ends with the item, or deleted. False when no item
  // was made or it could not be inserted.
  bool InsertNewItem(wxXmlNode* node, unsigned index);
  // Takes the moved item's element and open sub-menu into a new item at
  // `index`.
  bool TakeMovedItem(ItemBase& moved, unsigned index);
  HLVRESULT DoMoveItem(ItemBase* item);
  // Leaves the selection and the edited item.
  void ReleaseSelectionAndEditing();
  // The menu view scrolls from its position to `target` over `duration`.
  void AnimateScroll(const Point& from, const Point& target, std::uint32_t duration);
  bool HandleScrollMessage(UINT message, WPARAM w, LPARAM l);
  HLVRESULT HandleWheel(Event& event);
  HLVRESULT HandleVerticalScroll(Event& event);
  // Ends the hold of a selected or edited item that leaves the list.
  void Forget(ItemBase* item);

  DropTarget dropTarget_;
  Size menuSize_;
  Size margin_;
  int virtualHeight_;
  int itemPitch_;
  int alignOffset_;
  bool scrolling_;
  Point pressScroll_;
  Point currentScroll_;
  Point pressPoint_;
  std::uint32_t velocityTick_;
  int velocityDistance_;
  Rect threshold_;
  Window* window_;
  View* contentView_;
  View* menuView_;
  View* indicatorView_;
  Point indicatorOffset_;
  Animator* animator_;
  MenuScrollAnimate* scrollAnimation_;
  MenuBase* parent_;
  std::vector<ItemBase*> items_;
  ItemBase* selection_;
  ItemBase* editing_;
  bool switchingSelection_;
  bool switchingEditing_;
  wxXmlNode* node_;
  int lastItemId_;
};

}  // namespace UI
}  // namespace Helvar
