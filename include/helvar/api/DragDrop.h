#pragma once
// Drag and drop for menus and plug-ins: the program's data object, the
// drop-target drag-image object, the modal drag, and the system image list
// (which this desktop has none of). UI thread.
#include <cstdint>

#include "helvar/DataObject.h"
#include "helvar/api/hlv1api_export.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {

// What a drop target tells the drag image at each step. The desktop draws
// the drag icon itself, so the library's object does nothing.
class IDropTargetHelper : public IUnknown {
 public:
  virtual HLVRESULT DragEnter(void* window, IDataObject* data, UI::Point* point, std::uint32_t effect) = 0;
  virtual HLVRESULT DragLeave() = 0;
  virtual HLVRESULT DragOver(UI::Point* point, std::uint32_t effect) = 0;
  virtual HLVRESULT Drop(IDataObject* data, UI::Point* point, std::uint32_t effect) = 0;
  virtual HLVRESULT Show(bool show) = 0;

 protected:
  virtual ~IDropTargetHelper() = default;
};

class IImageList;

// An empty data object; the caller owns its reference.
HLV1API_EXPORT IDataObject* PrivateCreateDataObject();
// The process-wide drag-image object with a reference for the caller.
// E_INVALIDARG for a null `out`.
HLV1API_EXPORT HLVRESULT PrivateGetDropTargetHelper(IDropTargetHelper** out);
// Runs a modal drag of `data` from `window` (a framework window's toolkit
// window, wxWindow*), with `image` as the drag icon when it is valid.
// 0x00040100 after a drop, 0x00040101 after a cancel; `effect` gets the
// target's effect (copy 1, move 2, link 4) or 0.
HLV1API_EXPORT HLVRESULT PrivateDragDrop(void* window, IDataObject* data, const UI::Bitmap& image,
                                         std::uint32_t allowed, std::uint32_t* effect);
// Always null: the desktop keeps no system image list.
HLV1API_EXPORT IImageList* PrivateGetImageList(std::int32_t which);

}  // namespace Helvar
