#include "platform/window/Input.h"

#include <time.h>

#include <wx/utils.h>

#include "platform/window/KeyCodes.h"

namespace hlv::platform {

bool IsKeyDown(int virtual_key) {
  switch (virtual_key) {
    case vk::kLButton: return wxGetMouseState().LeftIsDown();
    case vk::kRButton: return wxGetMouseState().RightIsDown();
    case vk::kMButton: return wxGetMouseState().MiddleIsDown();
    case vk::kXButton1: return wxGetMouseState().Aux1IsDown();
    case vk::kXButton2: return wxGetMouseState().Aux2IsDown();
    default: break;
  }
  int code = WxFromVirtualKey(virtual_key);
  return code != 0 && wxGetKeyState(static_cast<wxKeyCode>(code));
}

std::uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

}  // namespace hlv::platform
