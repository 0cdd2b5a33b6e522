#include "shell/desktop/LauncherWallpaper.h"

#include <wx/image.h>

#include "helvar/dialogs/ScaledImage.h"

namespace Helvar {
namespace UI {

Bitmap LoadWallpaper(const wxString& path) {
  wxImage image;
  if (path.empty() || !LoadScaledImage(image, path, Size{kWallpaperLimit, kWallpaperLimit})) return Bitmap();
  // Bitmap rows run bottom-up; the engine takes the top row first.
  return Bitmap(image.Mirror(false));
}

}  // namespace UI
}  // namespace Helvar
