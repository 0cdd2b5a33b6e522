#include "platform/window/KeyCodes.h"

#include <wx/defs.h>

namespace hlv::platform {
namespace {

struct KeyPair {
  int wx;
  int vk;
};

constexpr KeyPair kNamedKeys[] = {
    {WXK_BACK, vk::kBack},       {WXK_TAB, vk::kTab},         {WXK_RETURN, vk::kReturn},
    {WXK_NUMPAD_ENTER, vk::kReturn}, {WXK_SHIFT, vk::kShift}, {WXK_CONTROL, vk::kControl},
    {WXK_ALT, vk::kMenu},        {WXK_ESCAPE, vk::kEscape},   {WXK_SPACE, vk::kSpace},
    {WXK_PAGEUP, vk::kPrior},    {WXK_PAGEDOWN, vk::kNext},   {WXK_END, vk::kEnd},
    {WXK_HOME, vk::kHome},       {WXK_LEFT, vk::kLeft},       {WXK_UP, vk::kUp},
    {WXK_RIGHT, vk::kRight},     {WXK_DOWN, vk::kDown},       {WXK_INSERT, vk::kInsert},
    {WXK_DELETE, vk::kDelete},   {WXK_MENU, vk::kApps},
};

// evdev key codes above the range where code - 8 already is the scan code.
struct ExtendedKey {
  std::uint32_t x_key_code;
  std::uint32_t scan;
};
constexpr std::uint32_t kExtended = 0x100;
constexpr ExtendedKey kExtendedKeys[] = {
    {104, 0x1C | kExtended},  // keypad Enter
    {105, 0x1D | kExtended},  // right Control
    {108, 0x38 | kExtended},  // right Alt
    {110, 0x47 | kExtended},  // Home
    {111, 0x48 | kExtended},  // Up
    {112, 0x49 | kExtended},  // Page Up
    {113, 0x4B | kExtended},  // Left
    {114, 0x4D | kExtended},  // Right
    {115, 0x4F | kExtended},  // End
    {116, 0x50 | kExtended},  // Down
    {117, 0x51 | kExtended},  // Page Down
    {118, 0x52 | kExtended},  // Insert
    {119, 0x53 | kExtended},  // Delete
    {133, 0x5B | kExtended},  // left Super
    {134, 0x5C | kExtended},  // right Super
    {135, 0x5D | kExtended},  // Menu
};

}  // namespace

int VirtualKeyFromWx(int code) {
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return code;
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  if (code >= WXK_F1 && code <= WXK_F12) return vk::kF1 + (code - WXK_F1);
  for (const KeyPair& pair : kNamedKeys)
    if (pair.wx == code) return pair.vk;
  return 0;
}

int WxFromVirtualKey(int virtual_key) {
  if ((virtual_key >= '0' && virtual_key <= '9') || (virtual_key >= 'A' && virtual_key <= 'Z')) return virtual_key;
  if (virtual_key >= vk::kF1 && virtual_key <= vk::kF12) return WXK_F1 + (virtual_key - vk::kF1);
  for (const KeyPair& pair : kNamedKeys)
    if (pair.vk == virtual_key) return pair.wx;
  return 0;
}

std::uint32_t ScanCodeFromXKeyCode(std::uint32_t x_key_code) {
  // Below 97 the evdev code is the set-1 scan code plus 8 (Escape 9 -> 0x01).
  if (x_key_code >= 9 && x_key_code < 97) return x_key_code - 8;
  for (const ExtendedKey& key : kExtendedKeys)
    if (key.x_key_code == x_key_code) return key.scan;
  return 0;
}

std::uint32_t KeyMessageLParam(std::uint32_t scan_code, bool alt, bool was_down, bool is_up) {
  std::uint32_t l = 1u | ((scan_code & 0x1FFu) << 16);
  if (alt) l |= 1u << 29;
  if (was_down) l |= 1u << 30;
  if (is_up) l |= 1u << 31;
  return l;
}

}  // namespace hlv::platform
