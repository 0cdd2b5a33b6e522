/*
 * Checks that the schema and key exist, then reads the setting and converts its URI to a file
 * name.
 */
#include "platform/session/Wallpaper.h"

#include <gio/gio.h>

namespace hlv::platform {

std::string ReadWallpaperPath() {
  // GSettings aborts on an unknown schema, so look it up first.
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return {};
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.background", TRUE);
  if (!schema) return {};
  // Reading a key the schema lacks would also abort the process.
  const bool has_key = g_settings_schema_has_key(schema, "picture-uri");
  g_settings_schema_unref(schema);
  if (!has_key) return {};
  GSettings* settings = g_settings_new("org.gnome.desktop.background");
  gchar* uri = g_settings_get_string(settings, "picture-uri");
  std::string path;
  if (uri && *uri) {
    // A URI that is not a local file gives null, leaving the path empty.
    if (gchar* file = g_filename_from_uri(uri, nullptr, nullptr)) {
      path = file;
      g_free(file);
    }
  }
  g_free(uri);
  g_object_unref(settings);
  return path;
}

}  // namespace hlv::platform
