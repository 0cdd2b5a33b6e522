#pragma once
// The X server's window tree, read on a connection of the test's own, for
// the helpers that look windows up by title or class.
#include <string>
#include <vector>

struct xcb_connection_t;

namespace hlv::platform::testing {

struct TreeWindow {
  unsigned long id = 0;
  // The root's child that holds it (a window manager's frame), or itself.
  unsigned long top = 0;
  bool viewable = false;
  // _NET_WM_NAME and WM_NAME, those the window has.
  std::vector<std::string> titles;
  // WM_CLASS: the instance's name and the class; empty when it has none.
  std::string instance, windowClass;
};

// Every window below the root: each window's children bottom to top, then
// their own children, child by child (the order xdotool prints). A window
// that goes away meanwhile is left out with its children, where xdotool's
// walk ends at the first such error and finds nothing.
std::vector<TreeWindow> WalkWindowTree(xcb_connection_t* connection);

}  // namespace hlv::platform::testing
