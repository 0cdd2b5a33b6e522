// A picture of the program folder read ahead at the display's scale.
#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/Bitmap.h"

namespace Helvar {
namespace UI {

PicturesAhead::Reading ScaledPictureAhead(const wxString& path) {
  return {path, [path] {
            wxImage image;
            return PictureRead{wxImage(), LoadFactorScaledImageSilently(image, path) ? Bitmap(image) : Bitmap()};
          }};
}

}  // namespace UI
}  // namespace Helvar
