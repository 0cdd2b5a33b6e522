#pragma once
// What a window calls while something is dragged over it and dropped on
// it. All calls arrive on the UI thread.
#include <cstdint>

#include "helvar/Unknown.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {

class IDataObject;

// Key state: left button 1, right button 2, Shift 4, Control 8. Effects:
// none 0, copy 1, move 2, link 4. Points are screen points.
class IDropTarget : public IUnknown {
 public:
  // `data` is borrowed for the call; the target AddRefs what it keeps.
  virtual HLVRESULT DragEnter(IDataObject* data, std::uint32_t keyState, UI::Point point,
                              std::uint32_t* effect) = 0;
  virtual HLVRESULT DragOver(std::uint32_t keyState, UI::Point point, std::uint32_t* effect) = 0;
  virtual HLVRESULT DragLeave() = 0;
  virtual HLVRESULT Drop(IDataObject* data, std::uint32_t keyState, UI::Point point, std::uint32_t* effect) = 0;

 protected:
  virtual ~IDropTarget() = default;
};

}  // namespace Helvar
