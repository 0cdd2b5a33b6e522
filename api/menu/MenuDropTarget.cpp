#include "helvar/Log.h"
#include "helvar/api/DragDrop.h"
#include "helvar/api/ItemBase.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"

namespace Helvar {
namespace UI {

// The drop target answers every drag with "nothing can be dropped" until
// the menus take drops.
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
  hitType = HIT_NONE;
  hoverIndex = NO_INDEX;
  keyState = 0;
  if (menu->indicatorView_) menu->indicatorView_->Show(false);
}

void MenuBase::DropTarget::ResetData() {
  dataType = DROP_TYPE_NONE;
  data.pointer = nullptr;
}

HLVRESULT MenuBase::DropTarget::DragEnter(IDataObject* object, std::uint32_t, Point, std::uint32_t* answer) {
  if (!object || !answer) return E_INVALIDARG;
  ResetData();
  *answer = DROP_RESULT_NONE;
  return E_FAIL;
}

HLVRESULT MenuBase::DropTarget::DragOver(std::uint32_t, Point, std::uint32_t* answer) {
  if (!answer) return E_INVALIDARG;
  *answer = DROP_RESULT_NONE;
  return S_OK;
}

HLVRESULT MenuBase::DropTarget::DragLeave() {
  ResetState();
  return S_OK;
}

HLVRESULT MenuBase::DropTarget::Drop(IDataObject* object, std::uint32_t, Point, std::uint32_t* answer) {
  if (!object || !answer) return E_INVALIDARG;
  *answer = DROP_RESULT_NONE;
  ResetState();
  return S_OK;
}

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

HLVRESULT MenuBase::DragDropItem(ItemBase*, std::uint32_t, DROP_TYPE, DROP_DATA, DROP_RESULT* effect) {
  if (effect) *effect = DROP_RESULT_NONE;
  return E_NOTIMPL;
}

DROP_RESULT MenuBase::GetDragEffect(std::uint32_t, std::uint32_t, DROP_TYPE, DROP_DATA, unsigned) const {
  return DROP_RESULT_NONE;
}

bool MenuBase::OnDrop(DROP_RESULT, DROP_TYPE, DROP_DATA, unsigned) { return false; }

}  // namespace UI
}  // namespace Helvar
