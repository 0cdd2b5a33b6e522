#pragma once
// The picture the scene over the wallpaper (mode 2) lies on: the desktop's
// wallpaper file at the display's scale, fitted into 2048 x 2048 with its
// aspect kept, its rows in the order the render engine's SetBackground
// takes them (top row first).
#include <wx/string.h>

#include "helvar/ui/Bitmap.h"

namespace Helvar {
namespace UI {

// The largest wallpaper side the scene takes.
constexpr int kWallpaperLimit = 2048;

// An invalid bitmap when the file does not load (a missing wallpaper gives
// a scene without a picture).
Bitmap LoadWallpaper(const wxString& path);

}  // namespace UI
}  // namespace Helvar
