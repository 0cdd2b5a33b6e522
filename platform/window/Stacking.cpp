#include "platform/window/Stacking.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

#include "platform/window/LayeredFrame.h"

namespace hlv::platform {

namespace {

// Bottom first: the managed clients when a window manager keeps the list,
// else the root's children (top-level windows without a manager).
std::vector<::Window> StackingOrder(Display* display) {
  const ::Window root = DefaultRootWindow(display);
  std::vector<::Window> order;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
  if (XGetWindowProperty(display, root, stacking, 0, 1 << 16, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && data) {
    const auto* windows = reinterpret_cast<const unsigned long*>(data);
    order.assign(windows, windows + count);
  }
  if (data) XFree(data);
  if (type == XA_WINDOW) return order;
  ::Window parent = None, *children = nullptr;
  unsigned int childCount = 0;
  ::Window rootReturn = None;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &childCount)) order.assign(children, children + childCount);
  if (children) XFree(children);
  return order;
}

void Raise(GtkWidget* widget) {
  GdkWindow* gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!gdkWindow) return;
  GdkDisplay* display = gdk_window_get_display(gdkWindow);
  gdk_x11_display_error_trap_push(display);
  gdk_window_raise(gdkWindow);
  gdk_x11_display_error_trap_pop_ignored(display);
}

wxWindow* g_dialogOwner = nullptr;

bool IsDialog(GtkWindow* window) {
  return gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL &&
         gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_DIALOG;
}

// The owner's toolkit window while it is shown, else null.
GtkWindow* ShownDialogOwner() {
  if (!g_dialogOwner || !g_dialogOwner->IsShown()) return nullptr;
  auto* widget = static_cast<GtkWidget*>(g_dialogOwner->GetHandle());
  return widget && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

// Every widget's show passes here. The toolkit names a dialog's owner from
// the window it was given or the one it finds active, and a dialog given
// none (or one of the owner's layered windows) would come up in the window
// manager's normal layer, under the owner kept above it.
gboolean OwnShownDialog(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
  if (!widget || !GTK_IS_WINDOW(widget)) return TRUE;
  GtkWindow* dialog = GTK_WINDOW(widget);
  GtkWindow* owner = ShownDialogOwner();
  if (!owner || dialog == owner || !IsDialog(dialog)) return TRUE;
  GtkWindow* current = gtk_window_get_transient_for(dialog);
  if (!current || !IsDialog(current)) gtk_window_set_transient_for(dialog, owner);
  // A window manager that learns the owner only as it maps the dialog puts
  // it just above the owner, under the owner's other windows.
  static const char kRaised[] = "hlv-raised-when-mapped";
  if (!g_object_get_data(G_OBJECT(dialog), kRaised)) {
    g_object_set_data(G_OBJECT(dialog), kRaised, dialog);
    g_signal_connect(dialog, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                       RaiseOwnedDialogs();
                       return FALSE;
                     }),
                     nullptr);
  }
  return TRUE;
}

// How many owners lie between `window` and `owner`: 1 for a window `owner`
// owns itself; 0 when `owner` is none of its owners.
int OwnerDepth(GtkWindow* window, GtkWindow* owner) {
  int depth = 0;
  // A chain of owners cannot loop in the toolkit; the bound only guards.
  for (GtkWindow* up = gtk_window_get_transient_for(window); up && depth < 64; up = gtk_window_get_transient_for(up)) {
    ++depth;
    if (up == owner) return depth;
  }
  return 0;
}

bool Viewable(Display* display, ::Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

bool ForeignWindowAbove(const std::vector<const wxWindow*>& ours) {
  GdkDisplay* gdkDisplay = gdk_display_get_default();
  if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay)) return false;
  Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
  std::vector<::Window> mine;
  for (const wxWindow* window : ours)
    if (window && window->IsShown())
      if (const unsigned long id = NativeXWindow(*window)) mine.push_back(id);
  if (mine.empty()) return false;
  // Windows may go away while we read them.
  gdk_x11_display_error_trap_push(gdkDisplay);
  const std::vector<::Window> order = StackingOrder(display);
  auto lowest = std::find_first_of(order.begin(), order.end(), mine.begin(), mine.end());
  bool foreign = false;
  if (lowest != order.end())
    for (auto above = lowest + 1; above != order.end() && !foreign; ++above)
      foreign = std::find(mine.begin(), mine.end(), *above) == mine.end() && Viewable(display, *above);
  gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
  return foreign;
}

void RaiseToTop(const wxWindow& window) { Raise(static_cast<GtkWidget*>(window.GetHandle())); }

void SetFocusOnMap(wxWindow& window, bool on) {
  if (auto* widget = static_cast<GtkWidget*>(window.GetHandle())) gtk_window_set_focus_on_map(GTK_WINDOW(widget), on);
}

void KeepAboveOwner(wxWindow& window, wxWindow& owner) {
  auto* widget = static_cast<GtkWidget*>(window.GetHandle());
  auto* parent = static_cast<GtkWidget*>(owner.GetHandle());
  if (!widget || !parent || !GTK_IS_WINDOW(widget) || !GTK_IS_WINDOW(parent)) return;
  GtkWindow* current = gtk_window_get_transient_for(GTK_WINDOW(widget));
  if (current && current != GTK_WINDOW(parent)) return;
  // Set again even when unchanged: the window manager reads the owner anew.
  gtk_window_set_transient_for(GTK_WINDOW(widget), GTK_WINDOW(parent));
}

void OwnDialogsShownOver(wxWindow* owner) {
  static bool hooked = false;
  g_dialogOwner = owner;
  if (!owner || hooked) return;
  hooked = true;
  g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, &OwnShownDialog, nullptr, nullptr);
}

void RaiseOwnedDialogs() {
  GtkWindow* owner = ShownDialogOwner();
  if (!owner) return;
  std::vector<std::pair<int, GtkWindow*>> owned;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* at = toplevels; at; at = at->next) {
    GtkWindow* window = GTK_WINDOW(at->data);
    if (!IsDialog(window) || !gtk_widget_get_mapped(GTK_WIDGET(window))) continue;
    if (const int depth = OwnerDepth(window, owner)) owned.emplace_back(depth, window);
  }
  g_list_free(toplevels);
  std::stable_sort(owned.begin(), owned.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [depth, window] : owned) Raise(GTK_WIDGET(window));
}

}  // namespace hlv::platform
