#pragma once
// Test support: a compiled GSettings schema folder that holds only the
// desktop background schema, its wallpaper key defaulting to a given URI.
// Point GSETTINGS_SCHEMA_DIR at it (with GSETTINGS_BACKEND=memory and no
// system schemas) before the process's first settings read.
#include <cstdlib>
#include <fstream>
#include <string>

// Writes and compiles the schema into the existing folder `dir`; false when
// the schema compiler fails.
inline bool WriteWallpaperSchema(const std::string& dir, const std::string& uri) {
  std::ofstream(dir + "/org.gnome.desktop.background.gschema.xml")
      << "<schemalist><schema id=\"org.gnome.desktop.background\" path=\"/org/gnome/desktop/background/\">"
         "<key name=\"picture-uri\" type=\"s\"><default>'"
      << uri << "'</default></key></schema></schemalist>\n";
  return std::system(("glib-compile-schemas '" + dir + "'").c_str()) == 0;
}
