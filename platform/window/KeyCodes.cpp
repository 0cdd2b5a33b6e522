#include "platform/window/KeyCodes.h"

#include <wx/defs.h>

namespace hlv::platform {
namespace {

struct KeyPair {
  int wx;
  int vk;
};

// As Windows' US layout names them, one row per group.
constexpr KeyPair kNamedKeys[] = {
    {WXK_BACK, vk::kBack},       {WXK_TAB, vk::kTab},         {WXK_RETURN, vk::kReturn},
    {WXK_NUMPAD_ENTER, vk::kReturn}, {WXK_SHIFT, vk::kShift}, {WXK_CONTROL, vk::kControl},
    {WXK_ALT, vk::kMenu},        {WXK_ESCAPE, vk::kEscape},   {WXK_SPACE, vk::kSpace},
    {WXK_PAGEUP, vk::kPrior},    {WXK_PAGEDOWN, vk::kNext},   {WXK_END, vk::kEnd},
    {WXK_HOME, vk::kHome},       {WXK_LEFT, vk::kLeft},       {WXK_UP, vk::kUp},
    {WXK_RIGHT, vk::kRight},     {WXK_DOWN, vk::kDown},       {WXK_INSERT, vk::kInsert},
    {WXK_DELETE, vk::kDelete},   {WXK_MENU, vk::kApps},
    // Punctuation keys (OEM codes), by either character of the key.
    {';', 186}, {':', 186}, {'=', 187}, {'+', 187}, {',', 188}, {'<', 188}, {'-', 189}, {'_', 189},
    {'.', 190}, {'>', 190}, {'/', 191}, {'?', 191}, {'`', 192}, {'~', 192}, {'[', 219}, {'{', 219},
    {'\\', 220}, {'|', 220}, {']', 221}, {'}', 221}, {'\'', 222}, {'"', 222},
    // Keypad digits and operators with Num Lock on.
    {WXK_NUMPAD0, 96}, {WXK_NUMPAD1, 97}, {WXK_NUMPAD2, 98}, {WXK_NUMPAD3, 99}, {WXK_NUMPAD4, 100},
    {WXK_NUMPAD5, 101}, {WXK_NUMPAD6, 102}, {WXK_NUMPAD7, 103}, {WXK_NUMPAD8, 104}, {WXK_NUMPAD9, 105},
    {WXK_NUMPAD_MULTIPLY, 106}, {WXK_NUMPAD_ADD, 107}, {WXK_NUMPAD_SEPARATOR, 108},
    {WXK_NUMPAD_SUBTRACT, 109}, {WXK_NUMPAD_DECIMAL, 110}, {WXK_NUMPAD_DIVIDE, 111},
    // The keypad with Num Lock off moves like the cursor block.
    {WXK_NUMPAD_HOME, vk::kHome}, {WXK_NUMPAD_END, vk::kEnd}, {WXK_NUMPAD_UP, vk::kUp},
    {WXK_NUMPAD_DOWN, vk::kDown}, {WXK_NUMPAD_LEFT, vk::kLeft}, {WXK_NUMPAD_RIGHT, vk::kRight},
    {WXK_NUMPAD_PAGEUP, vk::kPrior}, {WXK_NUMPAD_PAGEDOWN, vk::kNext}, {WXK_NUMPAD_INSERT, vk::kInsert},
    {WXK_NUMPAD_DELETE, vk::kDelete}, {WXK_NUMPAD_BEGIN, 12},
    // Locks.
    {WXK_CAPITAL, 20}, {WXK_NUMLOCK, 144}, {WXK_SCROLL, 145},
    // The Windows (Super) keys.
    {WXK_WINDOWS_LEFT, 91}, {WXK_WINDOWS_RIGHT, 92}, {WXK_WINDOWS_MENU, vk::kApps},
    // Pause and Print.
    {WXK_PAUSE, 19}, {WXK_PRINT, 44}, {WXK_SNAPSHOT, 44},
};

// evdev key codes above the range where code - 8 already is the scan code.
struct ExtendedKey {
  std::uint32_t x_key_code;
  std::uint32_t scan;
};
constexpr std::uint32_t kExtended = 0x100;
constexpr ExtendedKey kExtendedKeys[] = {
    {104, 0x1C | kExtended},  // keypad Enter
    {106, 0x35 | kExtended},  // keypad /
    {107, 0x37 | kExtended},  // Print
    {127, 0x45},              // Pause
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

int VirtualKeyFromKeySym(std::uint32_t key_symbol) {
  constexpr std::uint32_t kSuperL = 0xFFEB, kSuperR = 0xFFEC;
  if (key_symbol == kSuperL) return 91;
  if (key_symbol == kSuperR) return 92;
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
