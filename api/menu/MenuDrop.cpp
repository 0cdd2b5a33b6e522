// How a menu answers a drag and takes a drop between its items, and the
// drag of one of its items.
#include <cstdlib>
#include <cstring>

#include <wx/xml/xml.h>

#include "helvar/api/DragDrop.h"
#include "helvar/api/ItemBase.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/DragDrop.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "api/menu/NewItemEffect.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

// The item's view as it looks now, in straight alpha.
Bitmap DragImageOf(ItemBase* item) {
  View* view = item ? item->GetView() : nullptr;
  if (!view) return Bitmap();
  Size size;
  view->GetSize(size);
  Canvas* canvas = Canvas::CreateInstance(size, &HLV_MODULE);
  if (!canvas) return Bitmap();
  view->Draw(canvas, Rect{0, 0, size.width, size.height}, true);
  Bitmap image = canvas->GetBitmap();
  canvas->Release();
  Canvas::UnpremultiplyBitmap(image);
  return image;
}

// Puts the dragged data on `object` in its format.
HLVRESULT PutData(IDataObject* object, DROP_TYPE type, DROP_DATA data) {
  switch (type) {
    case DROP_TYPE_ITEM: {
      void* block = std::malloc(sizeof data.item);
      if (!block) return E_OUTOFMEMORY;
      std::memcpy(block, &data.item, sizeof data.item);
      return object->SetData(CLIPFORMAT::LAUNCHER_ITEM, block, sizeof data.item, true);
    }
    case DROP_TYPE_PATHS:
      if (!data.paths) return E_INVALIDARG;
      return SetFileDropBlock(object, *data.paths) ? S_OK : E_OUTOFMEMORY;
    default:
      return E_INVALIDARG;
  }
}

}  // namespace

bool MenuBase::EnableDragDrop(bool enable) {
  return window_ && Succeeded(window_->SetDropTarget(enable ? &dropTarget_ : nullptr));
}

bool MenuBase::SetDragDropIndicator(const Bitmap& image, const Point& offset) {
  if (!indicatorView_ && contentView_) {
    indicatorView_ = View::CreateInstance(Rect{0, 0, 0, 0}, L"Indicator View", -1, nullptr, &HLV_MODULE);
    if (indicatorView_) contentView_->AddView(indicatorView_, 1);
  }
  if (!indicatorView_) return false;
  indicatorView_->Show(false);
  indicatorView_->SetSize(Size{image.GetWidth(), image.GetHeight()});
  indicatorView_->SetDrawable(image);
  indicatorOffset_ = offset;
  return true;
}

HLVRESULT MenuBase::DragDropItem(ItemBase* item, std::uint32_t allowed, DROP_TYPE type, DROP_DATA data,
                                 DROP_RESULT* effect) {
  if (effect) *effect = DROP_RESULT_NONE;
  // The drag loop is a nested loop: the menu and the item outlive it.
  Hold<IMessageHandler> self(this);
  Hold<IEventHandler> held(item);
  const Bitmap image = DragImageOf(item);
  IDataObject* object = PrivateCreateDataObject();
  if (!object) return E_FAIL;
  HLVRESULT result = PutData(object, type, data);
  if (Succeeded(result)) {
    std::uint32_t answer = DROP_RESULT_NONE;
    result = PrivateDragDrop(window_ ? window_->GetHandle() : nullptr, object, image, allowed, &answer);
    if (effect) *effect = static_cast<DROP_RESULT>(answer);
  }
  object->Release();
  return result;
}

DROP_RESULT MenuBase::GetDragEffect(std::uint32_t, std::uint32_t allowed, DROP_TYPE type, DROP_DATA data,
                                    unsigned index) const {
  if (!data.pointer) return DROP_RESULT_NONE;
  if (index != NO_INDEX && !CanInsertTo(index)) return DROP_RESULT_NONE;
  if (type != DROP_TYPE_ITEM) return NewItemEffect(type, allowed);
  if (ItemBase::OpensChainOf(*data.item, this)) return DROP_RESULT_NONE;
  return static_cast<DROP_RESULT>(allowed & DROP_RESULT_MOVE);
}

bool MenuBase::OnDrop(DROP_RESULT result, DROP_TYPE type, DROP_DATA data, unsigned index) {
  if (!data.pointer) return false;
  if (index == NO_INDEX) index = GetItemCount();
  if (!CanInsertTo(index)) return false;
  Hold<IMessageHandler> self(this);
  bool taken = false;
  if (type == DROP_TYPE_ITEM && result == DROP_RESULT_MOVE) {
    taken = TakeMovedItem(*data.item, index);
  } else if (type == DROP_TYPE_PATHS && result == DROP_RESULT_LINK) {
    // Each one at the same index: the list ends up in reverse order.
    for (const wxString& path : *data.paths)
      taken = InsertNewItem(CreateItemNodeFromPath(path), index) || taken;
  } else if (type == DROP_TYPE_TEXT && result == DROP_RESULT_COPY) {
    taken = InsertNewItem(CreateItemNodeFromText(*data.text), index);
  }
  if (!taken) return false;
  if (selection_) selection_->Select(false);
  if (editing_) editing_->Edit(false);
  s_modified = true;
  return true;
}

bool MenuBase::TakeMovedItem(ItemBase& moved, unsigned index) {
  if (ItemBase::OpensChainOf(moved, this)) return false;
  Hold<IEventHandler> held(&moved);
  wxXmlNode* node = moved.GetNode();
  ItemBase* item = CreateItem(this, node);
  if (!item) return false;
  const bool tookNode = node && item->GetNode() == node;
  if (!InsertItem(item, index)) {
    // The element stays with the moved item.
    if (tookNode) item->ReleaseNode();
    item->Destroy();
    return false;
  }
  item->SetMenu(nullptr);
  // The open sub-menu goes along with its reference; the moved item, which
  // the drag's source removes, frees neither.
  item->menu_ = moved.menu_;
  moved.menu_ = nullptr;
  if (tookNode) moved.ReleaseNode();
  item->Release();
  if (selection_) selection_->Select(false);
  return true;
}

}  // namespace UI
}  // namespace Helvar
