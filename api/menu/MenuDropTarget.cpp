// What a menu's window is told while something is dragged over it: the
// data read from the data object, the hit between or on items with the
// insertion indicator, the scroll band at either end, the rest on an item
// that opens it, and the drop.
#include <cstdlib>
#include <cstring>

#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/api/DragDrop.h"
#include "helvar/api/ItemBase.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/DragDrop.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

constexpr std::uint32_t kScrollInterval = 50;
constexpr std::uint32_t kOpenAfter = 1000;

// Shared by every menu: only one drag runs at a time.
std::uint32_t g_lastScrollTick = 0;
std::uint32_t g_hoverTick = 0;

// The strip at the top and the bottom of a menu that scrolls it during a
// drag.
int ScrollBand() {
  static const int band = static_cast<int>(48 * HLV_FACTOR_SCALE);
  return band;
}

// The launcher item of this process's own drag in progress; another
// program's block of the item format is never taken for a pointer.
ItemBase* DraggedItem(IDataObject* object) {
  if (object != DragRegistry::Current()) return nullptr;
  void* block = nullptr;
  std::size_t size = 0;
  if (object->GetData(CLIPFORMAT::LAUNCHER_ITEM, &block, &size) != S_OK) return nullptr;
  ItemBase* item = nullptr;
  if (size == sizeof item) std::memcpy(&item, block, sizeof item);
  std::free(block);
  return item;
}

void* HandleOf(Window* window) { return window ? window->GetHandle() : nullptr; }

}  // namespace

MenuBase::DropTarget::DropTarget(MenuBase* owner)
    : InnerT<IDropTarget, &HLV_ID_IDropTarget>(static_cast<IMessageHandler*>(owner)),
      menu(owner),
      hitType(HIT_NONE),
      hoverIndex(NO_INDEX),
      keyState(0),
      effect(DROP_RESULT_NONE),
      dataType(DROP_TYPE_NONE),
      data{nullptr},
      pathList(nullptr),
      text(nullptr),
      dragImage(nullptr) {
  PrivateGetDropTargetHelper(&dragImage);
}

MenuBase::DropTarget::~DropTarget() {
  delete pathList;
  delete text;
  if (dragImage) dragImage->Release();
  Log::GetInstance().Message(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"DropTarget", L"DropTarget");
}

void MenuBase::DropTarget::ResetState() {
  // Only an item hit on its middle is hovered; it looks normal again.
  if (hitType == HIT_ITEM) {
    if (ItemBase* item = menu->GetItem(hoverIndex)) item->Hover(false);
  }
  hitType = HIT_NONE;
  hoverIndex = NO_INDEX;
  keyState = 0;
  if (menu->indicatorView_) menu->indicatorView_->Show(false);
}

void MenuBase::DropTarget::ResetData() {
  dataType = DROP_TYPE_NONE;
  data.pointer = nullptr;
}

void MenuBase::DropTarget::ReadData(IDataObject* object) {
  ResetData();
  if (ItemBase* item = DraggedItem(object)) {
    dataType = DROP_TYPE_ITEM;
    data.item = item;
  } else if (OffersFormat(object, CLIPFORMAT::HDROP)) {
    if (!pathList) pathList = new wxArrayString;
    // Empty while another program's drag is still moving.
    if (!ReadFiles(object, *pathList)) pathList->clear();
    dataType = DROP_TYPE_PATHS;
    data.paths = pathList;
  } else if (OffersFormat(object, CLIPFORMAT::UNICODETEXT)) {
    if (!text) text = new wxString;
    if (!ReadText(object, *text)) text->clear();
    dataType = DROP_TYPE_TEXT;
    data.text = text;
  }
}

HLVRESULT MenuBase::DropTarget::DragEnter(IDataObject* object, std::uint32_t keys, Point point,
                                          std::uint32_t* answer) {
  if (!object || !answer) return E_INVALIDARG;
  ReadData(object);
  const std::uint32_t allowed = *answer;
  effect = menu->GetDragEffect(keys, allowed, dataType, data, NO_INDEX);
  *answer = effect;
  // The desktop narrows what a source allows by the keys held (Control:
  // copy only), where the menu would have answered with a link: a drag that
  // one of the items takes, a folder item say, is welcome all the same.
  bool taken = effect != DROP_RESULT_NONE;
  for (std::size_t i = 0; !taken && dataType != DROP_TYPE_NONE && i < menu->items_.size(); ++i)
    taken = menu->items_[i]->GetDragEffect(keys, allowed, dataType, data) != DROP_RESULT_NONE;
  if (!taken) return E_FAIL;
  if (dragImage) dragImage->DragEnter(HandleOf(menu->window_), object, &point, effect);
  ResetState();
  g_hoverTick = AnimatorTick();
  menu->OnDragEnter();
  return S_OK;
}

HLVRESULT MenuBase::DropTarget::DragOver(std::uint32_t keys, Point point, std::uint32_t* answer) {
  if (!answer) return E_INVALIDARG;
  Hold<IMessageHandler> self(menu);
  const std::uint32_t allowed = *answer;
  const std::uint32_t now = AnimatorTick();
  Point local = point;
  if (menu->window_) menu->window_->ScreenToClient(local);
  Point origin{0, 0};
  if (menu->menuView_) menu->menuView_->GetHostPosition(origin);
  local.x -= origin.x;
  local.y -= origin.y;

  const int height = menu->menuSize_.height;
  const int band = ScrollBand();
  int step = 0;
  if (local.y >= 1 && local.y < band) {
    step = height / 32;
  } else if (local.y > height - band && local.y < height) {
    step = -(height / 32);
  }
  if (step != 0) {
    if (now - g_lastScrollTick > kScrollInterval && menu->menuView_) {
      menu->menuView_->ScrollBy(0, step);
      if (menu->selection_) menu->selection_->Select(false);
      if (menu->editing_) menu->editing_->Edit(false);
      g_lastScrollTick = now;
    }
    // Nothing is dropped while the menu scrolls.
    ResetState();
    effect = DROP_RESULT_NONE;
  } else {
    unsigned index = NO_INDEX;
    const HIT_TYPE hit = menu->DoHitTest(local, index);
    if (hit == hitType && index == hoverIndex && keys == keyState) {
      // Resting on an item opens what it holds.
      if (effect != DROP_RESULT_NONE && hit == HIT_ITEM && now - g_hoverTick > kOpenAfter) {
        if (ItemBase* item = menu->GetItem(index)) item->Select(true);
        g_hoverTick = now;
      }
    } else {
      ResetState();
      View* indicator = menu->indicatorView_;
      ItemBase* item = menu->GetItem(index);
      if ((hit == HIT_BEFORE || hit == HIT_AFTER) && item) {
        effect = menu->GetDragEffect(keys, allowed, dataType, data, hit == HIT_BEFORE ? index : index + 1);
        if (indicator && item->GetView()) {
          Rect rect;
          item->GetView()->GetRect(rect);
          Point menuOrigin{0, 0};
          menu->menuView_->GetPosition(menuOrigin);
          const int spacing = menu->margin_.height;
          const int boundary =
              menuOrigin.y + (hit == HIT_BEFORE ? rect.y - spacing / 2 : rect.y + rect.height + spacing / 2);
          Size size;
          indicator->GetSize(size);
          indicator->SetPosition(
              Point{menu->indicatorOffset_.x, boundary - size.height / 2 + menu->indicatorOffset_.y});
          indicator->Show(true);
        }
      } else if (hit == HIT_ITEM && item) {
        item->Hover(true);
        effect = item->GetDragEffect(keys, allowed, dataType, data);
      }
      hitType = hit;
      hoverIndex = index;
      keyState = keys;
      g_hoverTick = now;
    }
  }
  *answer = effect;
  if (dragImage) dragImage->DragOver(&point, effect);
  return S_OK;
}

HLVRESULT MenuBase::DropTarget::DragLeave() {
  menu->OnDragLeave();
  ResetState();
  if (dragImage) dragImage->DragLeave();
  return S_OK;
}

HLVRESULT MenuBase::DropTarget::Drop(IDataObject* object, std::uint32_t keys, Point point, std::uint32_t* answer) {
  if (!object || !answer) return E_INVALIDARG;
  // The items may change under the drop; the menu lives on until it ends.
  Hold<IMessageHandler> self(menu);
  const DROP_TYPE announced = dataType;
  ReadData(object);
  unsigned index = NO_INDEX;
  if (hitType == HIT_BEFORE) index = hoverIndex;
  if (hitType == HIT_AFTER) index = hoverIndex + 1;
  ItemBase* item = hitType == HIT_ITEM ? menu->GetItem(hoverIndex) : nullptr;
  // Another program's list of links read as files while it moved; dropped,
  // it is text, which takes another effect.
  if (dataType != announced && effect != DROP_RESULT_NONE)
    effect = item ? item->GetDragEffect(keys, *answer, dataType, data)
                  : menu->GetDragEffect(keys, *answer, dataType, data, index);
  if (hitType == HIT_ITEM) {
    Hold<IEventHandler> held(item);
    if (item && item->OnDrop(effect, dataType, data)) {
      // What an item takes changes the layout as much as a menu's drop.
      s_modified = true;
    } else {
      effect = DROP_RESULT_NONE;
    }
    menu->OnDrop(DROP_RESULT_NONE, DROP_TYPE_NONE, data, NO_INDEX);
  } else {
    if (!menu->OnDrop(effect, dataType, data, index)) effect = DROP_RESULT_NONE;
  }
  *answer = effect;
  ResetState();
  ResetData();
  if (dragImage) dragImage->Drop(object, &point, effect);
  return S_OK;
}

}  // namespace UI
}  // namespace Helvar
