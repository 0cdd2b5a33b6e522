#pragma once
// What a launcher menu and its items are told about a drag: the kind of
// data, the data itself and the effects (the drop-effect bits of the
// desktop's drag and drop).
#include <cstdint>

class wxArrayString;
class wxString;

namespace Helvar {
namespace UI {

class ItemBase;

enum DROP_TYPE : std::int32_t {
  DROP_TYPE_NONE = 0,
  DROP_TYPE_ITEM = 1,   // a launcher item being moved
  DROP_TYPE_PATHS = 2,  // file-system paths
  DROP_TYPE_TEXT = 3,
};

// One pointer, chosen by the DROP_TYPE; borrowed for the call.
union DROP_DATA {
  ItemBase* item;
  wxArrayString* paths;
  wxString* text;
  void* pointer;
};

// Effects, and masks of them for what a drag allows.
enum DROP_RESULT : std::uint32_t {
  DROP_RESULT_NONE = 0,
  DROP_RESULT_COPY = 1,
  DROP_RESULT_MOVE = 2,
  DROP_RESULT_LINK = 4,
};

// The Control bit of a drag's key state.
constexpr std::uint32_t DROP_KEY_CONTROL = 8;

}  // namespace UI
}  // namespace Helvar
