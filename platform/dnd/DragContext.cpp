/*
 * Translates what a GTK drag source offers into plain types, so that callers need no GTK headers:
 * permitted actions become bits, data formats become names. A null context offers nothing.
 */
#include "platform/dnd/DragContext.h"

#include <gtk/gtk.h>

namespace hlv {
namespace platform {

std::uint32_t DragSourceEffects(void* dragContext) {
  if (!dragContext) return 0;
  const GdkDragAction actions = gdk_drag_context_get_actions(static_cast<GdkDragContext*>(dragContext));
  // The bits add up: a source that allows copy and link gives 5.
  std::uint32_t effects = 0;
  if (actions & GDK_ACTION_COPY) effects |= 1;
  if (actions & GDK_ACTION_MOVE) effects |= 2;
  if (actions & GDK_ACTION_LINK) effects |= 4;
  return effects;
}

std::vector<std::string> DragSourceTargets(void* dragContext) {
  std::vector<std::string> targets;
  if (!dragContext) return targets;
  for (GList* item = gdk_drag_context_list_targets(static_cast<GdkDragContext*>(dragContext)); item;
       item = item->next) {
    // gdk_atom_name returns a new string that must be freed; the list belongs to the drag context
    // and is left alone.
    gchar* name = gdk_atom_name(GDK_POINTER_TO_ATOM(item->data));
    if (name) targets.emplace_back(name);
    g_free(name);
  }
  return targets;
}

}  // namespace platform
}  // namespace hlv
