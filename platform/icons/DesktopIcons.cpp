/*
 * Maps a path to themed icon names through GIO, and a list of names to a bitmap file through the
 * GTK icon theme. The names from the first step can be handed to the second, which answers from a
 * process-wide map before it asks the theme. The map and the miss counter are shared without a
 * lock.
 */
#include "platform/icons/DesktopIcons.h"

#include <map>
#include <utility>

#include <gio/gio.h>
#include <gtk/gtk.h>

namespace hlv {
namespace platform {

namespace {

unsigned g_lookups = 0;

std::map<std::pair<std::vector<std::string>, int>, std::string>& Cache() {
  static std::map<std::pair<std::vector<std::string>, int>, std::string> cache;
  return cache;
}

}  // namespace

std::vector<std::string> QueryFileIconNames(const std::string& path) {
  std::vector<std::string> names;
  GFile* file = g_file_new_for_path(path.c_str());
  GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_ICON, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
  // The info returned does not depend on the file object, so that is released before either exit.
  g_object_unref(file);
  if (!info) return names;
  GIcon* icon = g_file_info_get_icon(info);  // owned by `info`
  if (icon && G_IS_THEMED_ICON(icon)) {
    const gchar* const* themed = g_themed_icon_get_names(G_THEMED_ICON(icon));
    for (; themed && *themed; ++themed) names.emplace_back(*themed);
  }
  g_object_unref(info);
  return names;
}

std::string LookupThemeIconFile(const std::vector<std::string>& names, int size) {
  auto key = std::make_pair(names, size);
  auto found = Cache().find(key);
  if (found != Cache().end()) return found->second;
  ++g_lookups;
  std::vector<const gchar*> list;
  for (const std::string& name : names) list.push_back(name.c_str());
  list.push_back(nullptr);
  std::string file;
  // Bitmaps only: the loaders decode with the toolkit's image readers.
  GtkIconInfo* info = gtk_icon_theme_choose_icon(gtk_icon_theme_get_default(), list.data(), size,
                                                 GTK_ICON_LOOKUP_NO_SVG);
  if (info) {
    if (const gchar* filename = gtk_icon_info_get_filename(info)) file = filename;
    g_object_unref(info);
  }
  // An empty answer is stored as well, so names the theme lacks reach it once per size.
  Cache().emplace(std::move(key), file);
  return file;
}

unsigned ThemeIconLookups() { return g_lookups; }

}  // namespace platform
}  // namespace hlv
