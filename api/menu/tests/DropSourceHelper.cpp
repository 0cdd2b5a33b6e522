// Another program dragging onto a menu, as a file manager does: it offers
// copy, move and link. Shows a window "drop source" at (400, 100) and, when
// pressed, drags what its arguments say:
//   drop_source files PATH...   a file list (text/uri-list)
//   drop_source text TEXT       text
//   drop_source link URL        a link as a browser offers it: the URL as a
//                               one-line "text/uri-list", then as text
//   drop_source item            the launcher-item type with a block of its
//                               own, then text beside it
// Tells on standard output how the drag goes, a line each, so that a test
// paces the pointer by it:
//   "drag begun"                  the drag has the pointer
//   "status: copy|move|link|none" a target answered the pointer's place
//                                 with another action than before
//   "drag failed: REASON"         no target took the drop (REASON: no
//                                 target, cancelled, timed out, grab broken,
//                                 error)
//   "drag ended: dropped|not dropped", then it exits.
// Exits by itself after a minute.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Names.h"

namespace {

enum Target : guint { kUris = 1, kText = 2, kItem = 3 };

struct Source {
  std::vector<std::string> uris;
  std::string text;
  GtkTargetList* targets = nullptr;
};

Source g_source;

void OnDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint info, guint, gpointer) {
  switch (info) {
    case kUris: {
      std::vector<gchar*> list;
      for (std::string& uri : g_source.uris) list.push_back(&uri[0]);
      list.push_back(nullptr);
      gtk_selection_data_set_uris(selection, list.data());
      break;
    }
    case kText:
      gtk_selection_data_set_text(selection, g_source.text.c_str(), -1);
      break;
    case kItem: {
      // Sixteen bytes that are no drag of the receiving program.
      static const guchar block[16] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
      gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8, block, sizeof block);
      break;
    }
    default:
      break;
  }
}

gboolean OnPress(GtkWidget* widget, GdkEventButton* event, gpointer) {
  const auto actions = static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK);
  gtk_drag_begin_with_coordinates(widget, g_source.targets, actions, 1, reinterpret_cast<GdkEvent*>(event), -1, -1);
  return TRUE;
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

const char* ActionName(GdkDragAction action) {
  if (action & GDK_ACTION_COPY) return "copy";
  if (action & GDK_ACTION_MOVE) return "move";
  if (action & GDK_ACTION_LINK) return "link";
  return "none";
}

void OnAction(GdkDragContext*, GdkDragAction action, gpointer) { Say(std::string("status: ") + ActionName(action)); }

void OnBegin(GtkWidget*, GdkDragContext* context, gpointer) {
  g_signal_connect(context, "action-changed", G_CALLBACK(OnAction), nullptr);
  Say("drag begun");
}

gboolean OnFailed(GtkWidget*, GdkDragContext*, GtkDragResult result, gpointer) {
  const char* reason = "error";
  switch (result) {
    case GTK_DRAG_RESULT_SUCCESS:
      reason = "none";
      break;
    case GTK_DRAG_RESULT_NO_TARGET:
      reason = "no target";
      break;
    case GTK_DRAG_RESULT_USER_CANCELLED:
      reason = "cancelled";
      break;
    case GTK_DRAG_RESULT_TIMEOUT_EXPIRED:
      reason = "timed out";
      break;
    case GTK_DRAG_RESULT_GRAB_BROKEN:
      reason = "grab broken";
      break;
    case GTK_DRAG_RESULT_ERROR:
      break;
  }
  Say(std::string("drag failed: ") + reason);
  // The icon goes at once instead of flying back.
  return TRUE;
}

void OnEnd(GtkWidget*, GdkDragContext* context, gpointer) {
  Say(gdk_drag_drop_succeeded(context) ? "drag ended: dropped" : "drag ended: not dropped");
  gtk_main_quit();
}

gboolean GiveUp(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 2) return 2;
  g_source.targets = gtk_target_list_new(nullptr, 0);
  const std::string kind = argv[1];
  if (kind == "files") {
    for (int i = 2; i < argc; ++i) {
      gchar* uri = g_filename_to_uri(argv[i], nullptr, nullptr);
      if (!uri) return 2;
      g_source.uris.push_back(uri);
      g_free(uri);
    }
    gtk_target_list_add(g_source.targets, gdk_atom_intern_static_string("text/uri-list"), 0, kUris);
  } else if (kind == "link" && argc > 2) {
    g_source.uris.push_back(argv[2]);
    g_source.text = argv[2];
    gtk_target_list_add(g_source.targets, gdk_atom_intern_static_string("text/uri-list"), 0, kUris);
    gtk_target_list_add_text_targets(g_source.targets, kText);
  } else if (kind == "text" && argc > 2) {
    g_source.text = argv[2];
    gtk_target_list_add_text_targets(g_source.targets, kText);
  } else if (kind == "item") {
    g_source.text = "text beside the item";
    gtk_target_list_add(g_source.targets, gdk_atom_intern(hlv::platform::names::kLauncherItemMimeType, FALSE), 0,
                        kItem);
    gtk_target_list_add_text_targets(g_source.targets, kText);
  } else {
    return 2;
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drop source");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
  gtk_window_move(GTK_WINDOW(window), 400, 100);
  gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(window, "button-press-event", G_CALLBACK(OnPress), nullptr);
  g_signal_connect(window, "drag-data-get", G_CALLBACK(OnDataGet), nullptr);
  g_signal_connect(window, "drag-begin", G_CALLBACK(OnBegin), nullptr);
  g_signal_connect(window, "drag-failed", G_CALLBACK(OnFailed), nullptr);
  g_signal_connect(window, "drag-end", G_CALLBACK(OnEnd), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_timeout_add_seconds(60, GiveUp, nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  gtk_target_list_unref(g_source.targets);
  return 0;
}
