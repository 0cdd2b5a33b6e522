// Virtual-key codes and modifier bits in X terms.
#include <X11/X.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/hotkey/GlobalHotkey.h"

namespace hlv::platform {

namespace {

struct NamedKey {
  int virtual_key;
  const char* keysym_name;
};

// The punctuation keys of a US layout, by the names X gives their keysyms.
constexpr NamedKey kPunctuation[] = {
    {0xBA, "semicolon"},    {0xBB, "equal"},     {0xBC, "comma"},     {0xBD, "minus"},
    {0xBE, "period"},       {0xBF, "slash"},     {0xC0, "grave"},     {0xDB, "bracketleft"},
    {0xDC, "backslash"},    {0xDD, "bracketright"}, {0xDE, "apostrophe"}, {0xE2, "less"},
};

}  // namespace

// Each mask set here must also be in the filter's kHotkeyModifiers: it compares this result with
// the key state cut down to those bits, so a mask outside them would never match.
unsigned int XModifiersOfHotkey(int modifiers) {
  unsigned int mask = 0;
  if (modifiers & hotkey_modifier::kAlt) mask |= Mod1Mask;
  if (modifiers & hotkey_modifier::kControl) mask |= ControlMask;
  if (modifiers & hotkey_modifier::kShift) mask |= ShiftMask;
  if (modifiers & hotkey_modifier::kWin) mask |= Mod4Mask;
  return mask;
}

std::uint32_t KeysymOfVirtualKey(int virtual_key) {
  if (virtual_key >= '0' && virtual_key <= '9') return XK_0 + (virtual_key - '0');
  // Lower-case keysyms, since Shift travels in the modifier mask: 'S' gives XK_a + 18, which is
  // XK_s.
  if (virtual_key >= 'A' && virtual_key <= 'Z') return XK_a + (virtual_key - 'A');
  // The keysyms of F1 to F24 are consecutive, as the codes are: 0x74 gives XK_F1 + 4, which is
  // XK_F5.
  if (virtual_key >= 0x70 && virtual_key <= 0x87) return XK_F1 + (virtual_key - 0x70);
  for (const NamedKey& key : kPunctuation)
    if (key.virtual_key == virtual_key) return static_cast<std::uint32_t>(XStringToKeysym(key.keysym_name));
  // RegisterHotKey takes this as key code 0 and refuses the hotkey with a warning.
  return NoSymbol;
}

}  // namespace hlv::platform
