// Hotkeys as passive key grabs on the root window of the toolkit's display.
#include "platform/hotkey/GlobalHotkey.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <array>
#include <vector>

#include <wx/log.h>
#include <wx/weakref.h>
#include <wx/window.h>

#if !wxUSE_HOTKEY
wxDEFINE_EVENT(wxEVT_HOTKEY, wxKeyEvent);
#endif

namespace hlv::platform {

namespace {

// The modifiers a hotkey is made of; lock states and pointer buttons held
// during the press do not matter.
constexpr unsigned int kHotkeyModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

struct Registration {
  wxWindow* owner;               // for look-ups only; may be gone
  wxWeakRef<wxWindow> target;    // null once the window is destroyed
  int id;
  KeyCode key_code;
  unsigned int modifiers;
};

std::vector<Registration>& Registrations() {
  static std::vector<Registration> registrations;
  return registrations;
}

GdkDisplay* X11Display() {
  GdkDisplay* display = gdk_display_get_default();
  return display && GDK_IS_X11_DISPLAY(display) ? display : nullptr;
}

// The modifier NumLock sets on this keyboard (usually Mod2), 0 for none.
unsigned int NumLockMask(Display* display) {
  const KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
  if (num_lock == 0) return 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  unsigned int mask = 0;
  for (int modifier = 0; modifier < 8 && mask == 0; ++modifier)
    for (int i = 0; i < map->max_keypermod; ++i)
      if (map->modifiermap[modifier * map->max_keypermod + i] == num_lock) mask = 1u << modifier;
  XFreeModifiermap(map);
  return mask;
}

// A grab matches the modifier state exactly, so the combination is grabbed
// once for each state of CapsLock and NumLock.
std::array<unsigned int, 4> LockVariants(Display* display) {
  const unsigned int num_lock = NumLockMask(display);
  return {0u, LockMask, num_lock, LockMask | num_lock};
}

void Ungrab(GdkDisplay* gdk_display, KeyCode key_code, unsigned int modifiers) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const Window root = DefaultRootWindow(display);
  gdk_x11_display_error_trap_push(gdk_display);
  for (unsigned int lock : LockVariants(display)) XUngrabKey(display, key_code, modifiers | lock, root);
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
}

// Another client holding any of the variants answers with BadAccess, which
// must only fail the registration; the trap keeps the default X error
// handler from ending the program.
bool Grab(GdkDisplay* gdk_display, KeyCode key_code, unsigned int modifiers) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const Window root = DefaultRootWindow(display);
  gdk_x11_display_error_trap_push(gdk_display);
  for (unsigned int lock : LockVariants(display))
    XGrabKey(display, key_code, modifiers | lock, root, False, GrabModeAsync, GrabModeAsync);
  if (gdk_x11_display_error_trap_pop(gdk_display) == 0) return true;
  Ungrab(gdk_display, key_code, modifiers);
  return false;
}

void Raise(const Registration& registration, const XKeyEvent& press) {
  wxWindow* target = registration.target.get();
  if (!target) return;
  wxKeyEvent event(wxEVT_HOTKEY);
  event.SetId(registration.id);
  event.SetEventObject(target);
  event.SetTimestamp(static_cast<long>(press.time));
  event.m_rawCode = press.keycode;
  event.m_rawFlags = press.state;
  event.m_x = press.x_root;
  event.m_y = press.y_root;
  event.SetShiftDown(press.state & ShiftMask);
  event.SetControlDown(press.state & ControlMask);
  event.SetAltDown(press.state & Mod1Mask);
  event.SetMetaDown(press.state & Mod4Mask);
  // Queued, as the press would be on a message queue: the handler may
  // register or unregister hotkeys, which the filter must not see mid-walk.
  target->GetEventHandler()->AddPendingEvent(event);
}

// Takes the grabbed presses (and their releases) out of the toolkit's event
// stream before GDK sees them; everything else passes.
GdkFilterReturn FilterHotkeys(GdkXEvent* native, GdkEvent*, gpointer) {
  const XEvent* event = static_cast<const XEvent*>(native);
  if (event->type != KeyPress && event->type != KeyRelease) return GDK_FILTER_CONTINUE;
  const XKeyEvent& key = event->xkey;
  if (key.window != key.root) return GDK_FILTER_CONTINUE;
  for (const Registration& registration : Registrations()) {
    if (registration.key_code != key.keycode || registration.modifiers != (key.state & kHotkeyModifiers)) continue;
    if (event->type == KeyPress) Raise(registration, key);
    return GDK_FILTER_REMOVE;
  }
  return GDK_FILTER_CONTINUE;
}

Registration* Find(wxWindow* target, int id) {
  for (Registration& registration : Registrations())
    if (registration.owner == target && registration.id == id) return &registration;
  return nullptr;
}

}  // namespace

bool RegisterHotKey(wxWindow* target, int id, int modifiers, int virtual_key) {
  GdkDisplay* gdk_display = X11Display();
  if (!target || !gdk_display) return false;
  if (Find(target, id)) {
    wxLogWarning("Hotkey %d of this window is registered already.", id);
    return false;
  }
  if ((modifiers & hotkey_modifier::kAny) == 0) {
    wxLogWarning("The hotkey (modifiers %d, key 0x%02X) has no modifier; no hotkey is registered.", modifiers,
                 virtual_key);
    return false;
  }
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const KeySym keysym = KeysymOfVirtualKey(virtual_key);
  const KeyCode key_code = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
  if (key_code == 0) {
    wxLogWarning("The hotkey's key 0x%02X is not on this keyboard; no hotkey is registered.", virtual_key);
    return false;
  }
  const unsigned int x_modifiers = XModifiersOfHotkey(modifiers);
  for (const Registration& registration : Registrations()) {
    if (registration.key_code == key_code && registration.modifiers == x_modifiers) {
      wxLogWarning("The hotkey (modifiers %d, key 0x%02X) is registered already.", modifiers, virtual_key);
      return false;
    }
  }
  if (!Grab(gdk_display, key_code, x_modifiers)) {
    wxLogWarning("Another program holds the hotkey (modifiers %d, key 0x%02X); it stays unregistered.", modifiers,
                 virtual_key);
    return false;
  }
  if (Registrations().empty()) gdk_window_add_filter(nullptr, FilterHotkeys, nullptr);
  Registrations().push_back({target, target, id, key_code, x_modifiers});
  return true;
}

bool UnregisterHotKey(wxWindow* target, int id) {
  Registration* registration = Find(target, id);
  GdkDisplay* gdk_display = X11Display();
  if (!registration || !gdk_display) return false;
  Ungrab(gdk_display, registration->key_code, registration->modifiers);
  std::vector<Registration>& registrations = Registrations();
  registrations.erase(registrations.begin() + (registration - registrations.data()));
  if (registrations.empty()) gdk_window_remove_filter(nullptr, FilterHotkeys, nullptr);
  return true;
}

}  // namespace hlv::platform
