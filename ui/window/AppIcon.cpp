#include "ui/window/AppIcon.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/settings.h>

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

}  // namespace

wxIcon LoadAppIcon(const wxString& path) {
  if (!wxFileName::FileExists(path)) return wxIcon();
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage image;
  if (!image.LoadFile(path, wxBITMAP_TYPE_PNG) || !image.IsOk()) return wxIcon();
  // The picture is drawn large for docks that ask for large icons. Every
  // window sends its icon to the server as it is made, and windows are made
  // throughout the start: they carry the desktop's default icon size, which
  // is what window lists show.
  const int width = wxSystemSettings::GetMetric(wxSYS_ICON_X);
  const int height = wxSystemSettings::GetMetric(wxSYS_ICON_Y);
  if (width > 0 && height > 0 && (width != image.GetWidth() || height != image.GetHeight()))
    image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(image));
  return icon;
}

const wxIcon& AppIcon() {
  static const wxIcon icon = [] {
    const wxIcon loaded = LoadAppIcon(Utils::LoadAppPath() + "/Images/icon/app.png");
    return loaded.IsOk() ? loaded : DrawnIcon();
  }();
  return icon;
}

}  // namespace UI
}  // namespace Helvar
