#include "helvar/dialogs/ScaledImage.h"

#include <algorithm>
#include <cmath>

#include <wx/log.h>

#include "helvar/Resources.h"

namespace Helvar {
namespace UI {

namespace {

// A tiny factor must not make a picture vanish, and a huge one must not ask
// for more than an image can hold.
int ScaledSide(int side) {
  const double scaled = std::trunc(side * HLV_FACTOR_SCALE);
  return static_cast<int>(std::clamp(scaled, 1.0, 32768.0));
}

}  // namespace

wxImage LoadFactorScaledImage(const wxString& path, wxBitmapType type, int index) {
  // The program's pictures load whether or not its host registered the
  // image formats.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  wxImage image;
  {
    wxLogNull quiet;
    if (!image.LoadFile(path, type, index)) return wxImage();
  }
  const int width = ScaledSide(image.GetWidth());
  const int height = ScaledSide(image.GetHeight());
  if (width != image.GetWidth() || height != image.GetHeight()) image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
  // A picture with a mask colour keeps it as transparency; any other becomes opaque.
  if (!image.HasAlpha()) image.InitAlpha();
  return image;
}

}  // namespace UI
}  // namespace Helvar
