/*
 * Polls the live input state, taking mouse buttons from wxGetMouseState and translating other
 * codes for wxGetKeyState.
 */
#include "platform/window/Input.h"

#include <wx/utils.h>

#include "platform/window/KeyCodes.h"

namespace hlv::platform {

bool IsKeyDown(int virtual_key) {
  // wxGetKeyState does not accept mouse buttons, so these codes must be answered before reaching
  // it.
  switch (virtual_key) {
    case vk::kLButton: return wxGetMouseState().LeftIsDown();
    case vk::kRButton: return wxGetMouseState().RightIsDown();
    case vk::kMButton: return wxGetMouseState().MiddleIsDown();
    case vk::kXButton1: return wxGetMouseState().Aux1IsDown();
    case vk::kXButton2: return wxGetMouseState().Aux2IsDown();
    default: break;
  }
  int code = WxFromVirtualKey(virtual_key);
  // A code without a wxWidgets counterpart translates to 0 and reads as not held, without a query.
  return code != 0 && wxGetKeyState(static_cast<wxKeyCode>(code));
}

}  // namespace hlv::platform
