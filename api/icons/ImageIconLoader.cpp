#include <wx/image.h>

#include "helvar/api/IconLoader.h"
#include "helvar/api/ThemePath.h"
#include "helvar/dialogs/ScaledImage.h"

namespace Helvar {
namespace UI {

ImageIconLoader::ImageIconLoader(View* view, const Size& maxSize, const wxString& folder, const wxString& normal,
                                 const wxString& hover, const wxString& press)
    : IconLoader(view), maxSize_(maxSize), folder_(folder), paths_{normal, hover, press} {}

ImageIconLoader::~ImageIconLoader() = default;

bool ImageIconLoader::IsOk() const {
  for (const wxString& path : paths_)
    if (!path.empty()) return true;
  return false;
}

void ImageIconLoader::OnLoad(Bitmap (&icons)[4]) {
  wxImage image;
  for (int state = NORMAL; state <= PRESS; ++state) {
    if (paths_[state].empty()) continue;
    if (LoadScaledImage(image, ResolveThemePath(paths_[state], folder_), maxSize_)) icons[state] = Bitmap(image);
  }
  if (!icons[HOVER].IsOk()) icons[HOVER] = icons[NORMAL];
  if (!icons[PRESS].IsOk()) icons[PRESS] = icons[HOVER];
}

}  // namespace UI
}  // namespace Helvar
