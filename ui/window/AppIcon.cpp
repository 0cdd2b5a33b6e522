#include "ui/window/AppIcon.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "helvar/Utils.h"

namespace Helvar {
namespace UI {

namespace {

// A filled disc in the program's accent colour on transparency.
wxIcon DrawnIcon() {
  constexpr int kSide = 32;
  wxImage image(kSide, kSide);
  image.InitAlpha();
  const double centre = (kSide - 1) / 2.0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const double dx = x - centre, dy = y - centre;
      const bool inside = dx * dx + dy * dy <= (kSide / 2.0 - 1) * (kSide / 2.0 - 1);
      image.SetRGB(x, y, 0x2E, 0x7D, 0xD1);
      image.SetAlpha(x, y, inside ? 255 : 0);
    }
  }
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(image));
  return icon;
}

wxIcon LoadIcon() {
  const wxString path = Utils::LoadAppPath() + "/Images/icon/app.png";
  if (wxFileName::FileExists(path)) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (image.LoadFile(path, wxBITMAP_TYPE_PNG) && image.IsOk()) {
      wxIcon icon;
      icon.CopyFromBitmap(wxBitmap(image));
      if (icon.IsOk()) return icon;
    }
  }
  return DrawnIcon();
}

}  // namespace

const wxIcon& AppIcon() {
  static const wxIcon icon = LoadIcon();
  return icon;
}

}  // namespace UI
}  // namespace Helvar
