#include "platform/display/DisplayChanges.h"

#include <gdk/gdk.h>

#include <wx/event.h>
#include <wx/window.h>

namespace hlv::platform {

namespace {

void OnScreenChanged(GdkScreen*, gpointer data) {
  auto* window = static_cast<wxWindow*>(data);
  wxDisplayChangedEvent event;
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

void WatchDisplayChanges(wxWindow& window) {
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return;
  // A mode switch changes the screen's size; a monitor coming or going
  // changes the monitor list. Either one moves the displays.
  g_signal_connect(screen, "monitors-changed", G_CALLBACK(&OnScreenChanged), &window);
  g_signal_connect(screen, "size-changed", G_CALLBACK(&OnScreenChanged), &window);
}

void UnwatchDisplayChanges(wxWindow& window) {
  if (GdkScreen* screen = gdk_screen_get_default()) g_signal_handlers_disconnect_by_data(screen, &window);
}

}  // namespace hlv::platform
