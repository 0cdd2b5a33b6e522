#pragma once
// Alt+S pressed twice through XTEST, the second press `gapMs` after the first
// on the X server's clock: the server holds the second back itself, so a
// busy machine cannot stretch the gap, as it would between the keys of a
// typing program. The test links Xtst.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace hlv::platform::testing {

inline void PressAltSTwice(unsigned long gapMs) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_TRUE(display);
  const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L), s = XKeysymToKeycode(display, XK_s);
  for (const unsigned long delay : {0ul, gapMs}) {
    XTestFakeKeyEvent(display, alt, True, delay);
    XTestFakeKeyEvent(display, s, True, 0);
    XTestFakeKeyEvent(display, s, False, 0);
    XTestFakeKeyEvent(display, alt, False, 0);
  }
  XSync(display, False);
  XCloseDisplay(display);
}

}  // namespace hlv::platform::testing
