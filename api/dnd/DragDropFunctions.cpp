/*
 * Passes data-object creation and drags on to the UI layer, and hands out the shared drop-target
 * helper.
 */
#include "helvar/api/DragDrop.h"

#include "helvar/ui/DragDrop.h"
#include "dnd/DropTargetHelper.h"

namespace Helvar {

IDataObject* PrivateCreateDataObject() { return UI::CreateDataObject(); }

HLVRESULT PrivateGetDropTargetHelper(IDropTargetHelper** out) {
  if (!out) return E_INVALIDARG;
  IDropTargetHelper* helper = DropTargetHelper::Get();
  // The caller owns this added reference and must release it; the cached one is separate.
  helper->AddRef();
  *out = helper;
  return S_OK;
}

HLVRESULT PrivateDragDrop(void* window, IDataObject* data, const UI::Bitmap& image, std::uint32_t allowed,
                          std::uint32_t* effect) {
  return UI::RunDragDrop(static_cast<wxWindow*>(window), data, image, allowed, effect);
}

IImageList* PrivateGetImageList(std::int32_t) { return nullptr; }

}  // namespace Helvar
