#pragma once
// Window message numbers, parameter types and flag bits with the values the
// window, view, widget and menu code expects from a window procedure.
#include <cstdint>

namespace hlv::platform {

using MessageId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using MessageResult = std::intptr_t;

namespace msg {
inline constexpr MessageId kSetFocus = 7;
inline constexpr MessageId kKillFocus = 8;
inline constexpr MessageId kClose = 16;
inline constexpr MessageId kShowWindow = 24;
inline constexpr MessageId kContextMenu = 123;
inline constexpr MessageId kKeyDown = 256;
inline constexpr MessageId kKeyUp = 257;
inline constexpr MessageId kChar = 258;
inline constexpr MessageId kSysKeyDown = 260;
inline constexpr MessageId kSysKeyUp = 261;
inline constexpr MessageId kSysChar = 262;
inline constexpr MessageId kMouseMove = 512;
inline constexpr MessageId kLButtonDown = 513;
inline constexpr MessageId kLButtonUp = 514;
inline constexpr MessageId kLButtonDblClk = 515;
inline constexpr MessageId kRButtonDown = 516;
inline constexpr MessageId kRButtonUp = 517;
inline constexpr MessageId kRButtonDblClk = 518;
inline constexpr MessageId kMButtonDown = 519;
inline constexpr MessageId kMButtonUp = 520;
inline constexpr MessageId kMButtonDblClk = 521;
inline constexpr MessageId kMouseWheel = 522;
inline constexpr MessageId kXButtonDown = 523;
inline constexpr MessageId kXButtonUp = 524;
inline constexpr MessageId kXButtonDblClk = 525;
inline constexpr MessageId kMouseHWheel = 526;
inline constexpr MessageId kCaptureChanged = 533;
inline constexpr MessageId kMouseEntered = 672;
inline constexpr MessageId kMouseLeft = 675;
}  // namespace msg

// Button and key flags in the low word of a mouse message's wParam.
namespace mk {
inline constexpr std::uint32_t kLButton = 0x1;
inline constexpr std::uint32_t kRButton = 0x2;
inline constexpr std::uint32_t kShift = 0x4;
inline constexpr std::uint32_t kControl = 0x8;
inline constexpr std::uint32_t kMButton = 0x10;
inline constexpr std::uint32_t kXButton1 = 0x20;
inline constexpr std::uint32_t kXButton2 = 0x40;
}  // namespace mk

inline constexpr int kWheelDelta = 120;

// Two 16-bit halves, low first, in an unsigned 32-bit word.
inline constexpr std::uint32_t MakeLong(int low, int high) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(low)) |
         (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16);
}
inline constexpr LParam MakeLParam(int low, int high) { return static_cast<LParam>(MakeLong(low, high)); }
inline constexpr WParam MakeWParam(int low, int high) { return static_cast<WParam>(MakeLong(low, high)); }
// The signed halves of a packed point.
inline constexpr int LowSigned(std::uintptr_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }
inline constexpr int HighSigned(std::uintptr_t value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFF); }

}  // namespace hlv::platform
