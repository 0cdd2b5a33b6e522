#include "platform/focus/Activate.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/toplevel.h>

namespace hlv::platform {

void ActivateWindow(wxTopLevelWindow& window, std::uint32_t timestamp, bool keep_above) {
  GtkWindow* gtk_window = GTK_WINDOW(window.GetHandle());
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(gtk_window));
  if (!gdk_window) return;
  if (keep_above) gtk_window_set_keep_above(gtk_window, FALSE);
  // GDK sends _NET_ACTIVE_WINDOW when the window manager supports it, and
  // otherwise raises the window and sets the focus itself. A window that is
  // not viewable yet refuses the focus: that must not end the program.
  GdkDisplay* display = gdk_window_get_display(gdk_window);
  gdk_x11_display_error_trap_push(display);
  gdk_window_focus(gdk_window, timestamp);
  gdk_x11_display_error_trap_pop_ignored(display);
  if (keep_above) gtk_window_set_keep_above(gtk_window, TRUE);
}

void PrepareActivation() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  gdk_x11_screen_supports_net_wm_hint(gdk_display_get_default_screen(display),
                                      gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
}

void ActivateForLastInput(wxTopLevelWindow& window) {
  GtkWidget* widget = GTK_WIDGET(window.GetHandle());
  GdkDisplay* display = widget ? gtk_widget_get_display(widget) : nullptr;
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  ActivateWindow(window, gdk_x11_display_get_user_time(display), false);
}

}  // namespace hlv::platform
