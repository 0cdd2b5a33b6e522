#pragma once
// The effect with which a menu, or a sub-menu item for its menu, takes
// dropped data that becomes new items: paths are linked, text is copied.
#include <cstdint>

#include "helvar/api/DragDrop.h"

namespace Helvar {
namespace UI {

inline DROP_RESULT NewItemEffect(DROP_TYPE type, std::uint32_t allowed) {
  switch (type) {
    case DROP_TYPE_PATHS:
      return static_cast<DROP_RESULT>(allowed & DROP_RESULT_LINK);
    case DROP_TYPE_TEXT:
      return static_cast<DROP_RESULT>(allowed & DROP_RESULT_COPY);
    default:
      return DROP_RESULT_NONE;
  }
}

}  // namespace UI
}  // namespace Helvar
