#pragma once
// System-wide hotkeys: a key combination pressed anywhere on the desktop
// raises wxEVT_HOTKEY on the window that registered it, whichever window
// has the focus.
#include <cstdint>

#include <wx/event.h>

class wxWindow;

#if !wxUSE_HOTKEY
// Debian's wxGTK is built without hotkey support, so the event type the
// toolkit would declare is declared here.
wxDECLARE_EVENT(wxEVT_HOTKEY, wxKeyEvent);
#endif

namespace hlv::platform {

// Modifier bits of a hotkey as the settings store them.
namespace hotkey_modifier {
inline constexpr int kAlt = 1;
inline constexpr int kControl = 2;
inline constexpr int kShift = 4;
inline constexpr int kWin = 8;
// Any of the four; a value with none of them names no combination.
inline constexpr int kAny = kAlt | kControl | kShift | kWin;
}  // namespace hotkey_modifier

// The X modifier mask of the bits (Alt Mod1, Control, Shift, Windows key
// Mod4); other bits are ignored.
unsigned int XModifiersOfHotkey(int modifiers);

// The X keysym of a virtual-key code: letters, digits, F1-F24 and the
// punctuation keys; 0 (no symbol) for any other code.
std::uint32_t KeysymOfVirtualKey(int virtual_key);

// Takes the combination for the whole desktop: each press then reaches
// `target` as wxEVT_HOTKEY with id `id`, its timestamp the X server time of
// the press (what activating a window in answer to it needs). False, with a
// warning, when `modifiers` has none of the four bits (a bare key would be
// taken from every window), the key has no key code on this keyboard, another program
// holds the combination, or `target` has `id` or the combination is taken
// here already. UI thread only.
bool RegisterHotKey(wxWindow* target, int id, int modifiers, int virtual_key);

// Gives the combination back. False when `target` has no hotkey `id`.
bool UnregisterHotKey(wxWindow* target, int id);

}  // namespace hlv::platform
