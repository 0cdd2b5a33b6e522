/*
 * Sends a GTK dialog the response its close box gives; a missing widget or another widget class
 * gets nothing.
 */
#include "platform/window/NativeDialog.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace hlv::platform {

bool DismissNativeDialog(wxWindow& window) {
  GtkWidget* widget = window.m_widget;
  if (!widget || !GTK_IS_DIALOG(widget)) return false;
  gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
  return true;
}

}  // namespace hlv::platform
