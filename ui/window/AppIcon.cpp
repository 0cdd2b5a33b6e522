#include "ui/window/AppIcon.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>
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

wxString AppIconPath(const wxString& programFolder) { return programFolder + "/Images/icon/app.png"; }

// The picture is drawn large for docks that ask for large icons. Every
// window sends its icon to the server as it is made, and windows are made
// throughout the start: they carry the desktop's default icon size, which
// is what window lists show.
wxSize DesktopIconSize() {
  return wxSize(wxSystemSettings::GetMetric(wxSYS_ICON_X), wxSystemSettings::GetMetric(wxSYS_ICON_Y));
}

// Any thread, once the PNG format is registered.
wxImage ReadIconPicture(const wxString& path, const wxSize& size) {
  if (!wxFileName::FileExists(path)) return wxImage();
  wxImage image;
  if (!image.LoadFile(path, wxBITMAP_TYPE_PNG) || !image.IsOk()) return wxImage();
  if (size.x > 0 && size.y > 0 && size != image.GetSize()) image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
  return image;
}

wxIcon IconOf(const wxImage& picture) {
  wxIcon icon;
  if (picture.IsOk()) icon.CopyFromBitmap(wxBitmap(picture));
  return icon;
}

}  // namespace

wxIcon LoadAppIcon(const wxString& path) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  return IconOf(ReadIconPicture(path, DesktopIconSize()));
}

PicturesAhead::Reading AppIconAhead(const wxString& programFolder) {
  const wxString path = AppIconPath(programFolder);
  return {path, [path, size = DesktopIconSize()] {
            wxLogNull quiet;
            return PictureRead{ReadIconPicture(path, size), Bitmap()};
          }};
}

const wxIcon& AppIcon() {
  static const wxIcon icon = [] {
    const wxString path = AppIconPath(Utils::LoadAppPath());
    const wxImage ahead = PicturesAhead::Take(path).image;
    const wxIcon loaded = ahead.IsOk() ? IconOf(ahead) : LoadAppIcon(path);
    return loaded.IsOk() ? loaded : DrawnIcon();
  }();
  return icon;
}

}  // namespace UI
}  // namespace Helvar
