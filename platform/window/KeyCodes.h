#pragma once
#include <cstdint>

namespace hlv::platform {

// Virtual-key codes the framework uses.
namespace vk {
inline constexpr int kLButton = 1;
inline constexpr int kRButton = 2;
inline constexpr int kMButton = 4;
inline constexpr int kXButton1 = 5;
inline constexpr int kXButton2 = 6;
inline constexpr int kBack = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kMenu = 18;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPrior = 33;
inline constexpr int kNext = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int kApps = 93;
inline constexpr int kF1 = 112;
inline constexpr int kF10 = 121;
inline constexpr int kF12 = 123;
}  // namespace vk

// The virtual-key code of a wxWidgets key code, 0 for keys without one.
int VirtualKeyFromWx(int wx_key_code);
// The virtual-key code of an X key symbol whose toolkit key code says less
// (the Super keys), 0 for every other symbol.
int VirtualKeyFromKeySym(std::uint32_t key_symbol);
// The wxWidgets key code of a virtual-key code, 0 for none.
int WxFromVirtualKey(int virtual_key);

// The keyboard scan code (bits 0-7) and extended flag (bit 8) of an X key
// code under the evdev key map, 0 when unknown.
std::uint32_t ScanCodeFromXKeyCode(std::uint32_t x_key_code);

// lParam of a key message: repeat count 1, scan code, extended bit, context
// bit (Alt held), previous state and transition bits.
std::uint32_t KeyMessageLParam(std::uint32_t scan_code, bool alt, bool was_down, bool is_up);

}  // namespace hlv::platform
