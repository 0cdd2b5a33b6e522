#pragma once
#include <string>

namespace hlv::platform {

// The desktop wallpaper file from GSettings (org.gnome.desktop.background
// picture-uri) when that schema is installed and names a local file; empty
// otherwise. X11 itself keeps no wallpaper path.
std::string ReadWallpaperPath();

}  // namespace hlv::platform
